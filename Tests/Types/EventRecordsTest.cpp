/*
 * Covers the records for random events, site clearances, milestones, lucky finds and rivals. Enum
 * sizes and starting values are fixed first, followed by the one calculation, the time left on a
 * rival's bid. Sample records with nested lists then go through the archive. The last two tests
 * look at whole-record behaviour: assigning one rival save over another, and writing a lucky find
 * as config text and reading it back.
 */
#include "Kelpmoor/Types/EventRecords.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

TEST(EventRecords, EnumsInOrder)
{
    EXPECT_EQ(StaticEnum<ERandomEventType>()->NumEnums(), 6);
    EXPECT_EQ(StaticEnum<EMilestone>()->NumEnums(), 25);
    // With 25 entries and DistrictRebuilt at 24, it is the last one. Adding a milestone anywhere
    // but after it moves its number.
    EXPECT_EQ(static_cast<uint8>(EMilestone::DistrictRebuilt), 24);
    EXPECT_EQ(static_cast<uint8>(EMilestone::LetSleepingBinsLie), 18);
    EXPECT_EQ(StaticEnum<EMilestoneStat>()->NumEnums(), 10);
    EXPECT_EQ(static_cast<uint8>(EClearanceSiteKind::Shop), 2);
}

TEST(EventRecords, Defaults)
{
    ExpectDefaults<FRandomEventItemSpec>(
        {{"Name", "Bin Bag"}, {"WeightKg", 8.0}, {"CollectSeconds", 0.0}, {"WasteType", "MixedWaste"}});
    const FRandomEventItemSpec Bag;
    // The scale is slightly taller than wide, 0.45 against 0.4, so the three axes can't be checked
    // with a single number.
    EXPECT_EQ(Bag.Scale, FVector(0.4, 0.4, 0.45));
    EXPECT_EQ(Bag.Color, FLinearColor(0.05f, 0.05f, 0.05f, 1.0f));

    ExpectDefaults<FClearanceSiteProfile>({{"Kind", "House"}, {"Title", "HOUSE CLEARANCE"}});
    // A new profile has no shares and no props, so whoever builds one has to add both. The
    // defaults of 1 below apply to entries once they are added.
    EXPECT_TRUE(FClearanceSiteProfile().Shares.IsEmpty());
    EXPECT_TRUE(FClearanceSiteProfile().Props.IsEmpty());
    ExpectDefaults<FClearanceWasteShare>({{"Share", 1.0}, {"SellValuePerKg", 0.3}});
    ExpectDefaults<FClearancePropSpec>({{"MinCount", 1}, {"MaxCount", 1}});

    ExpectDefaults<FRandomEventProfile>({{"Type", "BulkySofa"}, {"bEnabled", true}, {"TimeLimitSeconds", 600.0},
        {"CooldownMinutes", 20.0}, {"RewardCredits", 150.0}, {"RewardEXP", 40.0}, {"RewardReputation", 2.0},
        {"LocalReputationOnSuccess", 10.0}, {"TargetBinRadiusCm", 5000.0}, {"TargetBinMinFill", 0.5}});
    ExpectDefaults<FActiveRandomEvent>({{"Required", 1}, {"Done", 0}, {"bShowProgress", false}});

    ExpectDefaults<FStatMilestoneDefinition>({{"Threshold", 100}, {"bOfferShiftHighlight", true}});
    ExpectDefaults<FMilestonePresentation>({{"bOfferShiftHighlight", true}});
    ExpectDefaults<FMilestoneDefinition>({{"CashBonus", 0.0}, {"XPBonus", 0.0}});
    ExpectDefaults<FLuckyFindItem>({{"Weight", 1.0}});
    ExpectDefaults<FRivalDef>({{"Aggression", 0.5}});
    EXPECT_EQ(FRivalDef().Colour, FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST(EventRecords, RivalBidTimeLeftNeverNegative)
{
    FRivalBid Bid;
    Bid.Deadline = 300.0f;
    // 300 - 120 leaves 180 seconds. At 400 the plain difference would be -100, but the result
    // stops at 0, unlike the contract timer, which does go negative.
    EXPECT_FLOAT_EQ(Bid.GetSecondsLeft(120.0f), 180.0f);
    EXPECT_FLOAT_EQ(Bid.GetSecondsLeft(400.0f), 0.0f);
}

TEST(EventRecords, RoundTrips)
{
    ExpectDefaultsRoundTrip<FRandomEventItemSpec, FRandomEventProfile, FClearanceWasteShare, FClearancePropSpec,
        FClearanceSiteProfile, FActiveRandomEvent, FMilestoneDefinition, FStatMilestoneDefinition,
        FMilestonePresentation, FLuckyFindItem, FLuckyFindResult, FRivalDef, FRivalLostCustomer, FRivalNeglect,
        FRivalServed, FRivalBid, FRivalRecord, FRivalSaveData>();

    FRandomEventProfile Party;
    Party.Type = ERandomEventType::StreetParty;
    Party.Title = "Street Party";
    FRandomEventItemSpec Bottles;
    Bottles.Name = "Bottle Crate";
    Bottles.WasteType = EWasteType::Glass;
    Bottles.Scale = FVector(0.5, 0.3, 0.3);
    Party.Items.Add(Bottles);
    ExpectSampleRoundTrips(Party);

    FClearanceSiteProfile Flat;
    Flat.Kind = EClearanceSiteKind::Flat;
    FClearancePropSpec Props;
    // The mesh is named by path inside two levels of lists, site to prop to path, so the archive
    // has to follow the nesting all the way down.
    Props.MeshPaths.Add(FSoftObjectPath("/Game/Meshes/Props/Sofa.Sofa"));
    Flat.Props.Add(Props);
    ExpectSampleRoundTrips(Flat);

    FMilestoneDefinition Milestone;
    Milestone.Milestone = EMilestone::GridRestored;
    Milestone.Lines = {FText::FromString("Lights on!"), FText::FromString("Well done.")};
    ExpectSampleRoundTrips(Milestone);

    FRivalSaveData Rivals;
    Rivals.Lost.Add(FRivalLostCustomer{FName("House_4"), FName("BinBros"), FName("Town")});
    // The reference points into Bids and stays good only while that array doesn't grow, so the bid
    // is filled in before anything else could be added.
    FRivalBid& Bid = Rivals.Bids.AddDefaulted_GetRef();
    Bid.ContractId = 12;
    Bid.RivalId = "BinBros";
    Bid.Deadline = 930.0f;
    Rivals.LastDay = 6;
    ExpectSampleRoundTrips(Rivals);
}

TEST(EventRecords, RivalSaveCopyReplacesEverything)
{
    FRivalSaveData Source;
    Source.Neglect.AddDefaulted_GetRef().Days = 3;
    Source.LastDay = 9;
    FRivalSaveData Target;
    // The target gets entries in lists that are empty in the source. An assignment that merged or
    // skipped empty lists would leave them behind, and the comparison would fail.
    Target.Records.AddDefaulted();
    Target.Served.AddDefaulted();
    Target = Source;
    EXPECT_TRUE(FRecordArchive::Equals(FRivalSaveData::StaticStruct(), &Target, &Source));
}

TEST(EventRecords, LuckyFindItemSurvivesConfigText)
{
    // Lucky-find items are kept in the config file alongside their settings.
    FLuckyFindItem Ring;
    // The apostrophe, brackets and comma are there on purpose. Brackets and commas also separate
    // fields in Unreal's struct text, so the name has to be quoted or escaped to come back whole.
    Ring.Name = FText::FromString("Grandma's ring (gold, 9ct)");
    Ring.Weight = 0.2f;

    const FString Text = FRecordArchive::ExportText(FLuckyFindItem::StaticStruct(), &Ring);
    FLuckyFindItem Loaded;
    FString Error;
    // The exported text goes into a fresh record, so a field that was lost on the way shows up as
    // a default in the comparison. The text itself is printed on failure.
    ASSERT_TRUE(FRecordArchive::ImportText(FLuckyFindItem::StaticStruct(), &Loaded, Text, &Error)) << *Error;
    EXPECT_TRUE(FRecordArchive::Equals(FLuckyFindItem::StaticStruct(), &Ring, &Loaded)) << *Text;
}
