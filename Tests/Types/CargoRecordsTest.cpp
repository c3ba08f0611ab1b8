/*
 * Pins the parts of the waste and cargo records that saves and settings depend on: enumerator
 * names and order, field order and kinds, and defaults. Further tests cover the rules for bulky
 * items and collection timing, then send sample records through the archive. The layout and
 * round-trip checks come from shared helpers, so most tests here are tables of expected values.
 * Renaming or reordering a field or enumerator has to be matched in these tables.
 */
#include "Kelpmoor/Types/CargoRecords.h"
#include "Types/RecordLayout.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

TEST(WasteTypes, EnumeratorsKeepTheirSavedNamesAndOrder)
{
    // The position in this list is the expected numeric value: Glass is 1 and Textiles is 15.
    // Inserting a type in the middle would shift the values after it.
    const char* Expected[] = {"MixedWaste",     "Glass",      "Plastic",           "Cardboard",
                              "Metal",          "GreenWaste", "ConstructionWaste", "ElectronicWaste",
                              "HazardousWaste", "Recycling",  "FoodWaste",         "WoodWaste",
                              "ChemicalWaste",  "ToxicWaste", "RadioactiveWaste",  "Textiles"};
    const UEnum* Enum = StaticEnum<EWasteType>();
    // An assert rather than an expect, so that the loop below does not look up values the enum
    // lacks.
    ASSERT_EQ(Enum->NumEnums(), 16);
    for (int32 Value = 0; Value < 16; ++Value)
    {
        EXPECT_EQ(Enum->GetNameStringByValue(Value), FString(Expected[Value]));
    }

    struct FCase
    {
        const UEnum* Enum;
        int32 Count;
        const char* Last;
    };
    // The count together with the last name catches an enumerator added at the end: for five
    // ratings, value 4 must be Filthy.
    const FCase Cases[] = {
        {StaticEnum<EAreaWasteRating>(), 5, "Filthy"},
        {StaticEnum<ECleanupProblem>(), 8, "SpecialistWasteClearance"},
        {StaticEnum<EBinMeshType>(), 6, "ClothingBank"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Case.Enum->NumEnums(), Case.Count);
        EXPECT_EQ(Case.Enum->GetNameStringByValue(Case.Count - 1), FString(Case.Last));
    }
}

// Saves and settings read fields by name in this order; runtime-only members stay out.
TEST(WasteTypes, AreaEnumsKeepTheirSavedNames)
{
    ExpectEnumNames<EAreaWasteRating>({"Spotless", "Clean", "Messy", "Dirty", "Filthy"});
    ExpectEnumNames<ECleanupProblem>({"BinsNeedEmptying", "MultipleFullBins", "OverflowingWaste",
                                      "CommercialWasteAccumulation", "IndustrialWasteClearance", "LitterCleanup",
                                      "AreaCleanup", "SpecialistWasteClearance"});
}

TEST(CargoRecords, FieldsInDeclaredOrderWithTheirKinds)
{
    // Short names for the three property kinds. The kind passed to each check is the one expected
    // of the fields listed after it.
    constexpr EPropertyKind E = EPropertyKind::Editable, R = EPropertyKind::ReadOnly, P = EPropertyKind::Plain;
    ExpectLayout<FWasteCargoLoad>(R, {"WasteType", "WeightKg", "SellValue", "ContaminatedWeightKg"});
    ExpectLayout<FCollectedBulkyItem>(P, {"ItemId", "WasteType", "RemainingKg"});
    // The entry's timing members are left out of this list because they are not reflected;
    // ActiveEntryTimingIsRuntimeOnly checks that separately.
    ExpectLayout<FActiveCollectionEntry>(P, {"Item"});
    ExpectLayout<FWasteCollectionStat>(R, {"WasteType", "BinsCollected", "ItemsCollected", "WeightKg"});
    ExpectLayout<FBinTypeRow>(E, {"Mesh", "Scale", "MaxCapacityKg", "AllowedWasteTypes", "CollectSeconds"});
    ExpectLayout<FBinCollectionDay>(E, {"DayName", "WasteTypes"});
    ExpectLayout<FWasteTypeCapacity>(E, {"WasteType", "CapacityKg"});
    ExpectLayout<FSweptPileWasteShare>(E, {"WasteType", "Share", "Variation"});
    ExpectLayout<FGoldenBinSaveData>(P, {"CollectedBinIds", "CollectedCountByRegion"});
    ExpectLayout<FScrapItemType>(
        E, {"Id", "DisplayName", "Variants", "WeightKg", "SellValue", "ExpReward", "CollectSeconds"});
    ExpectLayout<FScrapyardItemType>(E, {"Mesh", "WeightKg", "SpawnWeight"});
    ExpectLayout<FAreaWasteStatus>(R, {"Score", "Rating", "RadiusCm", "NumBins", "NumFullBins", "NumLitter", "WasteKg",
                                       "BinCapacityKg", "AverageReputation", "bHasWaste"});
    ExpectLayout<FWasteTypeRefillProfile>(E, {"WasteType", "RefillFrequencyMultiplier"});
    ExpectLayout<FCleanupContractProfile>(
        E, {"Problem", "ContractName", "Tier", "RewardCreditsPerTon", "FlatRewardCredits", "RewardEXP",
            "RewardReputation", "TimeLimitSeconds", "CardRewardChance", "LocalReputationRestored"});
    ExpectLayout<FPropertyFineRates>(E, {"Minor", "Moderate", "Major"});
    // Data table rows must derive from FTableRowBase, so losing this base would stop the struct
    // from serving as a row type.
    EXPECT_TRUE(FBinTypeRow::StaticStruct()->IsChildOf(FTableRowBase::StaticStruct()));
}

TEST(CargoRecords, DefaultsThatDifferFromZero)
{
    // A default capacity is 100 kg, not zero, so an entry that names no capacity still has room.
    ExpectDefaults<FWasteTypeCapacity>({{"WasteType", "MixedWaste"}, {"CapacityKg", 100}});
    // The remaining weight is listed although it is zero, which pins that a new item starts with
    // nothing left to collect.
    ExpectDefaults<FCollectedBulkyItem>({{"WasteType", "MixedWaste"}, {"RemainingKg", 0}});
    // These values apply to any field a contract profile leaves unset, so changing one changes the
    // reward or the time limit of such profiles.
    ExpectDefaults<FCleanupContractProfile>({{"Problem", "BinsNeedEmptying"},
                                             {"ContractName", "Cleanup"},
                                             {"Tier", "Small"},
                                             {"RewardCreditsPerTon", 300},
                                             {"FlatRewardCredits", 60},
                                             {"RewardEXP", 40},
                                             {"RewardReputation", 2},
                                             {"TimeLimitSeconds", 1200},
                                             {"CardRewardChance", 0.1},
                                             {"LocalReputationRestored", 5}});
    ExpectDefaults<FScrapItemType>({{"WeightKg", 20}, {"SellValue", 10}, {"ExpReward", 5}, {"CollectSeconds", 2}});
    ExpectDefaults<FScrapyardItemType>({{"WeightKg", 50}, {"SpawnWeight", 1}});
    ExpectDefaults<FBinTypeRow>({{"Scale", 1}, {"MaxCapacityKg", 0}, {"CollectSeconds", 0}});
    ExpectDefaults<FSweptPileWasteShare>({{"Share", 1}, {"Variation", 0.5}});
    ExpectDefaults<FWasteTypeRefillProfile>({{"RefillFrequencyMultiplier", 1}});
    ExpectDefaults<FAreaWasteStatus>({{"Rating", "Spotless"}, {"bHasWaste", false}});
}

TEST(CargoRecords, GrownBulkyItemsStartAsMixedWaste)
{
    TArray<FCollectedBulkyItem> Items;
    // Grows the array in two ways, two items by AddDefaulted and two more by SetNum. Both have to
    // run the item's own defaults rather than leave raw memory.
    Items.AddDefaulted(2);
    Items.SetNum(4);
    for (const FCollectedBulkyItem& Item : Items)
    {
        EXPECT_EQ(Item.WasteType, EWasteType::MixedWaste);
    }

    // An item read from a save that leaves the type out still counts as mixed waste.
    FCollectedBulkyItem Loaded;
    // The JSON has no WasteType field, so the loader must leave the constructed default in place
    // while it fills in the other two.
    ASSERT_TRUE(FRecordArchive::FromJson(FCollectedBulkyItem::StaticStruct(), &Loaded,
                                         FJson::parse(R"({"ItemId":"Sofa","RemainingKg":40})")));
    EXPECT_EQ(Loaded.WasteType, EWasteType::MixedWaste);
    EXPECT_FLOAT_EQ(Loaded.RemainingKg, 40.f);
    EXPECT_EQ(Loaded.ItemId, FName(TEXT("Sofa")));
}

TEST(CargoRecords, ActiveEntryTimingIsRuntimeOnly)
{
    struct FCase
    {
        bool bInstant;
        float Elapsed;
        bool bComplete;
    };
    // The normal collecting time. Instant entries are passed it too but must not wait for it.
    const float CollectSeconds = 1.5f;
    // An instant entry still needs some time to pass: 0 s is not complete, 0.0001 s is. An
    // ordinary entry completes on reaching the full time, so 1.49 s is too short and exactly 1.5 s
    // is enough.
    const FCase Cases[] = {
        {true, 0.f, false}, {true, 0.0001f, true}, {false, 0.0001f, false}, {false, 1.49f, false}, {false, 1.5f, true},
    };
    for (const FCase& Case : Cases)
    {
        FActiveCollectionEntry Entry;
        Entry.bInstant = Case.bInstant;
        Entry.ElapsedSeconds = Case.Elapsed;
        EXPECT_EQ(Entry.IsComplete(CollectSeconds), Case.bComplete) << Case.bInstant << " " << Case.Elapsed;
    }

    // Elapsed time and the instant flag stay out of reflection, so the archive does not write them
    // and the layout check above lists just Item.
    ExpectNotReflected<FActiveCollectionEntry>({"ElapsedSeconds", "bInstant"});

    // A copy still carries the runtime members.
    FActiveCollectionEntry Running;
    Running.ElapsedSeconds = 0.75f;
    Running.bInstant = true;
    // Copying goes through the C++ copy constructor, not through reflection, so members the
    // archive cannot see must still arrive.
    const FActiveCollectionEntry Copy = Running;
    EXPECT_FLOAT_EQ(Copy.ElapsedSeconds, 0.75f);
    EXPECT_TRUE(Copy.bInstant);
}

TEST(CargoRecords, RoundTripThroughTheArchive)
{
    // Default values come first: each type listed must survive the archive before any field is
    // set. A new cargo record belongs in this list.
    ExpectDefaultsRoundTrip<FWasteCargoLoad, FCollectedBulkyItem, FActiveCollectionEntry, FWasteCollectionStat,
                            FBinTypeRow, FBinCollectionDay, FWasteTypeCapacity, FSweptPileWasteShare,
                            FGoldenBinSaveData, FScrapItemType, FScrapyardItemType, FAreaWasteStatus,
                            FWasteTypeRefillProfile, FCleanupContractProfile, FPropertyFineRates>();

    FGoldenBinSaveData Golden;
    Golden.CollectedBinIds.Add(FGuid(1, 2, 3, 4));
    // The first part is above the largest signed 32-bit integer, so this ID would change if its
    // parts were handled as signed numbers somewhere on the way.
    Golden.CollectedBinIds.Add(FGuid(0xDEADBEEF, 0, 0, 9));
    // Two regions with different counts, so that a key paired with the wrong value would be
    // noticed.
    Golden.CollectedCountByRegion.Add(FName(TEXT("Harbour")), 2);
    Golden.CollectedCountByRegion.Add(FName(TEXT("OldTown")), 1);
    ExpectSampleRoundTrips(Golden);

    FBinTypeRow Row;
    // Soft pointers hold a path, so the round trip can compare them without the mesh being loaded.
    Row.Mesh = TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Game/Bins/SM_Wheelie.SM_Wheelie")));
    Row.Scale = 1.25f;
    // Takes in the last enumerator as well as an early one, in an array whose order has to be
    // kept.
    Row.AllowedWasteTypes = {EWasteType::Glass, EWasteType::Textiles};
    ExpectSampleRoundTrips(Row);

    FScrapItemType Scrap;
    Scrap.Id = FName(TEXT("Radiator"));
    Scrap.DisplayName = FText::FromString(TEXT("Old radiator"));
    // Covers a soft pointer inside an array, next to a display name held as FText.
    Scrap.Variants.Add(TSoftObjectPtr<UStaticMesh>(FSoftObjectPath(TEXT("/Game/Scrap/SM_Radiator.SM_Radiator"))));
    ExpectSampleRoundTrips(Scrap);

    FCleanupContractProfile Profile;
    // Neither value is its field's default (BinsNeedEmptying and Small), so an enum lost on the
    // way would come back different.
    Profile.Problem = ECleanupProblem::SpecialistWasteClearance;
    Profile.Tier = EContractTier::Major;
    ExpectSampleRoundTrips(Profile);
}
