// Perk cards: the multipliers, the draw by rarity, uses and slots, the price freeze, cooldowns, loading and
// a card's clock across a level change.
#include <gtest/gtest.h>

#include "Engine/Config/ConfigCache.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteEconomySettings.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Events/MilestoneSettings.h"
#include "Kelpmoor/Jobs/CardSettings.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/ContractSettings.h"
#include "Kelpmoor/Types/GameRandom.h"
#include "Support/PlayTest.h"

#include <memory>

namespace {
// Runs the card subsystem inside a real play session and checks its multipliers, draws, slots,
// uses, prices, loading, co-op mirroring and clock against worked numbers. SetUp opens a level and
// clears the hand and the active effects; a test then grants and plays pool cards through Play1
// and reads the results from the subsystem's arrays and getters. The card settings are a class
// default object shared by the whole process, so the fixture copies three of them first and
// TearDown puts them back. The later tests check that configuration replaces the career settings'
// arrays, and that a fleet card repairs vehicles without touching the funds.
class CardSubsystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        // The pool is copied by value, because several tests overwrite entries of the shared
        // default or swap the whole array.
        SavedPool = GetDefault<UCardSettings>()->CardPool;
        SavedMaxActive = GetDefault<UCardSettings>()->MaxActiveCards;
        SavedCap = GetDefault<UCardSettings>()->MaxCommodityValueMultiplier;
        // A fixed seed makes the rarity frequencies and the drawn commodities repeat from run to
        // run.
        FGameRandom::UseSeededSource(12345);
        Play = std::make_unique<FPlayTest>();
        // One step is one second of game time, so StepSeconds(1000.0) is a thousand steps. This is
        // also why the clock checks allow a second or two of tolerance.
        Play->FixedDt = 1.f;
        Play->OpenBuiltLevel([](UWorld&) {});
        Cards = Play->GameInstance()->GetSubsystem<UCardSubsystem>();
        // A fatal failure here makes GoogleTest skip the test body, so no test dereferences a null
        // Cards. TearDown still runs and restores the settings.
        ASSERT_NE(Cards, nullptr);
        // Tests index OwnedCards[0] and ActiveEffects[0] directly, so both arrays must hold just
        // what the test itself adds.
        Cards->OwnedCards.Reset();
        Cards->ActiveEffects.Reset();
    }

    void TearDown() override
    {
        // Destroys the session that Cards points into; from here on the pointer must not be used.
        Play.reset();
        UCardSettings* Settings = GetMutableDefault<UCardSettings>();
        Settings->CardPool = SavedPool;
        Settings->MaxActiveCards = SavedMaxActive;
        Settings->MaxCommodityValueMultiplier = SavedCap;
        FGameRandom::UseSharedSource();
    }

    // Grants the pool card and plays it, as the player would.
    bool Play1(const TCHAR* CardId)
    {
        // False for an unknown card id would end here, before Last() could pick up some other card
        // left in the hand.
        if (!Cards->GrantCard(FName(CardId)))
        {
            return false;
        }
        // Relies on GrantCard appending: the new card is the last one owned. A refused card stays
        // in the hand, so a false result can leave OwnedCards one longer than before.
        return Cards->PlayCard(Cards->OwnedCards.Last().InstanceId);
    }

    TArray<FCardDefinition> SavedPool;
    int32 SavedMaxActive = 3;
    float SavedCap = 3.75f;
    std::unique_ptr<FPlayTest> Play;
    // Not owned: the game instance inside Play holds the subsystem.
    UCardSubsystem* Cards = nullptr;
};

// A guard on the shipped data. The rarity counts 19 + 28 + 26 + 4 + 5 add up to the 82 cards, so
// adding or re-grading a card means changing these numbers together.
TEST_F(CardSubsystemTest, PoolHoldsTheCatalogueInOrderWithItsRaritiesAndInertCards)
{
    const TArray<FCardDefinition>& Pool = GetDefault<UCardSettings>()->CardPool;
    ASSERT_EQ(Pool.Num(), 82);
    // The order matters beyond this test: the loading test edits CardPool[0] and expects it to be
    // this card.
    EXPECT_EQ(Pool[0].CardId, FName(TEXT("BiggerBin")));
    EXPECT_EQ(Pool.Last().CardId, FName(TEXT("BulkBonus")));
    EXPECT_TRUE(Pool.Last().bRequiresLargeContract);
    int32 ByRarity[5] = {};
    int32 Inert = 0;
    for (const FCardDefinition& Card : Pool)
    {
        ++ByRarity[static_cast<int32>(Card.Rarity)];
        // Inert cards stay in the pool but must not be drawn, which the draw test asserts. With 13
        // of them, 69 cards remain drawable.
        Inert += Card.IsInert() ? 1 : 0;
        EXPECT_FLOAT_EQ(Card.CooldownSeconds, 30.f);
    }
    EXPECT_EQ(ByRarity[0], 19);
    EXPECT_EQ(ByRarity[1], 28);
    EXPECT_EQ(ByRarity[2], 26);
    EXPECT_EQ(ByRarity[3], 4);
    EXPECT_EQ(ByRarity[4], 5);
    EXPECT_EQ(Inert, 13);
}

TEST_F(CardSubsystemTest, MultipliersCombineBonusesReductionsSynergiesAndTheValueCap)
{
    ASSERT_TRUE(Play1(TEXT("BiggerBin")));
    ASSERT_TRUE(Play1(TEXT("IndustrialHopper")));
    // Bonuses multiply rather than add: BiggerBin alone gives 1.25, and 1.25 x 1.5 = 1.875, where
    // a sum would give 1.75.
    EXPECT_FLOAT_EQ(Cards->GetCargoCapacityMultiplier(), 1.875f);

    // Clearing the effects keeps the next group's multipliers apart from this one and frees the
    // slots, since just three lasting cards fit at once.
    Cards->ActiveEffects.Reset();
    ASSERT_TRUE(Play1(TEXT("BulkDisposalPermit")));
    ASSERT_TRUE(Play1(TEXT("WeighbridgeDiscount")));
    EXPECT_FLOAT_EQ(Cards->GetWeighbridgeCostMultiplier(), 0.125f);
    Cards->ActiveEffects.Reset();
    ASSERT_TRUE(Play1(TEXT("FreeEntryPass")));
    EXPECT_FLOAT_EQ(Cards->GetWeighbridgeCostMultiplier(), 0.f);

    Cards->ActiveEffects.Reset();
    ASSERT_TRUE(Play1(TEXT("LogisticsExpert")));
    EXPECT_FLOAT_EQ(Cards->GetFuelCostDiscountMultiplier(), 0.90f);
    ASSERT_TRUE(Play1(TEXT("FuelSaver")));
    // The pair comes to 0.6375, written as 0.85 x 0.75. The 0.90 that LogisticsExpert gives alone
    // is no longer a factor, so its share depends on what else is active.
    EXPECT_FLOAT_EQ(Cards->GetFuelCostDiscountMultiplier(), 0.85f * 0.75f);

    Cards->ActiveEffects.Reset();
    ASSERT_TRUE(Play1(TEXT("ScrapRush")));
    ASSERT_TRUE(Play1(TEXT("RecyclingFrenzy")));
    ASSERT_TRUE(Play1(TEXT("PremiumLoad")));
    // The uncapped product for metal is 8, as the check after the cap is lifted shows, so the cap
    // of 3.75 decides here.
    EXPECT_FLOAT_EQ(Cards->GetWasteValueMultiplier(EWasteType::Metal), 3.75f);
    EXPECT_FLOAT_EQ(Cards->GetWasteValueMultiplier(EWasteType::Glass), 3.75f); // 4 before the cap
    // Zero switches the cap off instead of forcing the value to zero. The cards are not replayed,
    // so the cap is applied when the multiplier is read.
    GetMutableDefault<UCardSettings>()->MaxCommodityValueMultiplier = 0.f;
    EXPECT_FLOAT_EQ(Cards->GetWasteValueMultiplier(EWasteType::Metal), 8.f);
    EXPECT_FLOAT_EQ(Cards->GetCommodityValueMultiplier(FName(TEXT("Material.RecycledGlass"))), 2.f);
}

TEST_F(CardSubsystemTest, DrawsFollowTheRarityWeights)
{
    struct FCase
    {
        ECardRarity MinRarity;
        float Expected[5];
    };
    // A minimum rarity drops the lower weights and rescales the rest to one. From Rare up, 0.15 +
    // 0.07 + 0.03 = 0.25, which gives 0.15 / 0.25 = 0.6, then 0.28 and 0.12.
    const FCase Cases[] = {{ECardRarity::Common, {0.5f, 0.25f, 0.15f, 0.07f, 0.03f}},
                           {ECardRarity::Rare, {0.f, 0.f, 0.6f, 0.28f, 0.12f}}};
    const TArray<FCardDefinition>& Pool = GetDefault<UCardSettings>()->CardPool;
    for (const FCase& Case : Cases)
    {
        constexpr int32 Draws = 20000;
        int32 Counts[5] = {};
        for (int32 Draw = 0; Draw < Draws; ++Draw)
        {
            const FName Id = Cards->RollRandomCardId({}, Case.MinRarity);
            const FCardDefinition* Card =
                Pool.FindByPredicate([Id](const FCardDefinition& D) { return D.CardId == Id; });
            // Fatal checks, so a bad draw stops the test at once instead of reporting up to 20000
            // failures.
            ASSERT_NE(Card, nullptr);
            ASSERT_FALSE(Card->IsInert());
            ++Counts[static_cast<int32>(Card->Rarity)];
        }
        for (int32 Rarity = 0; Rarity < 5; ++Rarity)
        {
            // With 20000 draws the standard deviation of a share is at most about 0.0035, so 0.015
            // leaves more than four of them for chance while still catching a wrong weight.
            EXPECT_NEAR(float(Counts[Rarity]) / Draws, Case.Expected[Rarity], 0.015f)
                << "rarity " << Rarity << " from " << static_cast<int32>(Case.MinRarity);
        }
    }
}

TEST_F(CardSubsystemTest, UsesAreSpentOnlyByTheirTriggerAndCommodity)
{
    ASSERT_TRUE(Play1(TEXT("GlassBonanza")));
    ASSERT_TRUE(Play1(TEXT("BigHaul")));
    Cards->NotifyDisposalTransactionCompleted(EWasteType::Metal);
    EXPECT_EQ(Cards->ActiveEffects[0].RemainingUses, 5); // not glass
    // BigHaul counts disposals of whatever type, so the metal load has already cost it a use while
    // GlassBonanza kept its five.
    EXPECT_EQ(Cards->ActiveEffects[1].RemainingUses, 4);
    // A weighbridge deposit of three cargo entries: once per entry.
    for (EWasteType Type : {EWasteType::Glass, EWasteType::Plastic, EWasteType::MixedWaste})
    {
        Cards->NotifyDisposalTransactionCompleted(Type);
    }
    Cards->NotifyWeighbridgeTransactionCompleted();
    EXPECT_EQ(Cards->ActiveEffects[0].RemainingUses, 4);
    // Three entries take it from 4 to 1, so the weighbridge notice that follows spends nothing
    // more. GlassBonanza loses one use, for the glass entry.
    EXPECT_EQ(Cards->ActiveEffects[1].RemainingUses, 1);
    TArray<FName> Expired;
    Cards->OnCardEffectExpired.AddLambda([&](FName Id) { Expired.Add(Id); });
    // This glass load takes BigHaul from 1 to 0 and ends it, while GlassBonanza drops to 3 and
    // stays as the one remaining effect.
    Cards->NotifyDisposalTransactionCompleted(EWasteType::Glass);
    EXPECT_EQ(Expired, TArray<FName>({FName(TEXT("BigHaul"))}));
    ASSERT_EQ(Cards->ActiveEffects.Num(), 1);
    // The history is newest first, so index 0 is the latest action.
    EXPECT_EQ(Cards->CardHistory[0].Action, FString(TEXT("Expired")));
    // An effect that has ended keeps its card out of the draw for the cooldown.
    EXPECT_TRUE(Cards->CardCooldowns.Contains(FName(TEXT("BigHaul"))));
}

TEST_F(CardSubsystemTest, AFourthLastingCardIsRefusedAndKeptWhileAnInstantOnePlaysAndPays)
{
    for (const TCHAR* Id : {TEXT("BiggerBin"), TEXT("FastLoader"), TEXT("TurboCharger")})
    {
        ASSERT_TRUE(Play1(Id));
    }
    TArray<FName> Full;
    Cards->OnCardSlotsFull.AddLambda([&](FName Id) { Full.Add(Id); });
    // The refusal is reported through OnCardSlotsFull with the card's id, and the card must not be
    // consumed.
    EXPECT_FALSE(Play1(TEXT("HeavyHauler")));
    EXPECT_EQ(Full, TArray<FName>({FName(TEXT("HeavyHauler"))}));
    // The three cards played before have left the hand; what remains is the refused one.
    ASSERT_EQ(Cards->OwnedCards.Num(), 1);
    EXPECT_EQ(Cards->OwnedCards[0].CardId, FName(TEXT("HeavyHauler")));

    USorvoEconomySubsystem* Economy = Play->GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    const float Before = Economy->GetFunds();
    // An instant card takes no slot, so it plays while all three are filled, and the effect count
    // below stays at 3.
    EXPECT_TRUE(Play1(TEXT("MegaGrant")));
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Before + 5000.f);
    const TArray<FCompanyTransaction>& Ledger =
        Play->GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>()->RecordsData.Transactions;
    ASSERT_FALSE(Ledger.IsEmpty());
    EXPECT_EQ(Ledger.Last().Description, FString(TEXT("Card: Mega Grant")));
    EXPECT_EQ(Ledger.Last().Category, ECompanyTransactionCategory::Bonus);
    EXPECT_EQ(Cards->CardHistory[0].Action, FString(TEXT("Played (instant)")));
    EXPECT_EQ(Cards->ActiveEffects.Num(), 3);

    // Zero here means no slots at all, unlike the value cap, where zero means no limit. The
    // lasting card is refused even with no effects active.
    GetMutableDefault<UCardSettings>()->MaxActiveCards = 0;
    Cards->ActiveEffects.Reset();
    EXPECT_FALSE(Play1(TEXT("BiggerBin")));
}

TEST_F(CardSubsystemTest, PriceLockFreezesTheMarketPriceElseTheBaseValueElseTen)
{
    UWasteMarketSubsystem* Market = Play->GameInstance()->GetSubsystem<UWasteMarketSubsystem>();
    ASSERT_TRUE(Play1(TEXT("PriceLock")));
    // Copied by value, because the array it comes from is reset further down.
    const FActiveCardEffect First = Cards->ActiveEffects.Last();
    ASSERT_FALSE(First.TargetCommodityId.IsNone());
    FMarketCommodityState State;
    ASSERT_TRUE(Market->GetCommodityState(First.TargetCommodityId, State));
    // For a price lock, Magnitude holds the frozen price per ton itself, not a bonus fraction.
    EXPECT_FLOAT_EQ(First.Magnitude, State.CurrentPricePerTon);
    float Frozen = 0.f;
    EXPECT_TRUE(Cards->TryGetFrozenPrice(First.TargetCommodityId, Frozen));

    // The market trades nothing: the base value of the drawn commodity, else 10.
    Cards->ActiveEffects.Reset();
    Market->Commodities.Reset();
    UWasteEconomySettings* Economy = GetMutableDefault<UWasteEconomySettings>();
    // A full copy, since the live map is emptied below. TearDown does not cover this setting, so
    // the test restores it itself at the end.
    const TMap<FName, float> SavedBases = Economy->BaseValuesPerTon;
    ASSERT_TRUE(Play1(TEXT("PriceLock")));
    const FActiveCardEffect Second = Cards->ActiveEffects.Last();
    const float* Base = SavedBases.Find(Second.TargetCommodityId);
    // The commodity is drawn at random and may have no base value, so the expectation follows the
    // same fallback.
    EXPECT_FLOAT_EQ(Second.Magnitude, Base ? *Base : 10.f);
    Cards->ActiveEffects.Reset();
    Economy->BaseValuesPerTon.Reset();
    ASSERT_TRUE(Play1(TEXT("PriceLock")));
    EXPECT_FLOAT_EQ(Cards->ActiveEffects.Last().Magnitude, 10.f);
    Economy->BaseValuesPerTon = SavedBases;
}

TEST_F(CardSubsystemTest, ACardOnCooldownIsNeverDrawnButCanBePlayed)
{
    FCardDefinition Resting;
    Resting.CardId = FName(TEXT("Resting"));
    Resting.EffectType = ECardEffectType::CargoCapacityBonus;
    // A copy that differs in its id alone, so rarity or effect cannot explain why one card is
    // drawn and the other is not.
    FCardDefinition Ready = Resting;
    Ready.CardId = FName(TEXT("Ready"));
    GetMutableDefault<UCardSettings>()->CardPool = {Resting, Ready};
    // A value far beyond the time this test runs, so the cooldown cannot lapse between draws.
    Cards->CardCooldowns.Add(Resting.CardId, 1e6f);
    for (int32 Draw = 0; Draw < 50; ++Draw)
    {
        EXPECT_EQ(Cards->RollRandomCardId({}, ECardRarity::Common), Ready.CardId);
    }
    // With one card excluded by the caller and the other resting, nothing is left, and the roll
    // returns None rather than ignoring the cooldown.
    EXPECT_TRUE(Cards->RollRandomCardId({Ready.CardId}, ECardRarity::Common).IsNone());
    EXPECT_TRUE(Play1(TEXT("Resting")));
}

TEST_F(CardSubsystemTest, ALoadedTimeEffectRunsNoLongerThanItsCardNowLasts)
{
    GetMutableDefault<UCardSettings>()->CardPool[0].DurationSeconds = 300.f; // BiggerBin
    FCardSaveData Data;
    // An id that the pool does not know is dropped on loading, which leaves one held card out of
    // two.
    Data.HeldCardIds = {FName(TEXT("FastLoader")), FName(TEXT("NoSuchCard"))};
    FSavedActiveCardEffect& Saved = Data.ActiveEffects.AddDefaulted_GetRef();
    Saved.Effect.CardId = FName(TEXT("BiggerBin"));
    Saved.Effect.EffectType = ECardEffectType::CargoCapacityBonus;
    Saved.Effect.Magnitude = 0.25f;
    Saved.Effect.DurationMode = ECardDurationMode::Time;
    // Longer than the 300 s the card now lasts, as in a save made under a longer duration; loading
    // must cut it to 300.
    Saved.RemainingSeconds = 500.f;
    Cards->LoadSavedCards(Data);
    ASSERT_EQ(Cards->OwnedCards.Num(), 1);
    ASSERT_EQ(Cards->ActiveEffects.Num(), 1);
    EXPECT_NEAR(Cards->ActiveEffects[0].ExpiryWorldTimeSeconds - Cards->GetCardClockSeconds(), 300.f, 1.5f);
    // Held cards and active effects draw their instance ids from one sequence, so a loaded hand
    // card and a loaded effect must not collide.
    EXPECT_NE(Cards->ActiveEffects[0].InstanceId, Cards->OwnedCards[0].InstanceId);
}

TEST_F(CardSubsystemTest, ClientsMirrorTheHostsHandAndEffects)
{
    ASSERT_TRUE(Play1(TEXT("BiggerBin")));
    ASSERT_TRUE(Cards->GrantCard(FName(TEXT("FastLoader"))));
    FCardCoopMirror Mirror;
    Cards->CoopExportState(Mirror);
    ASSERT_EQ(Mirror.Active.Num(), 1);
    // The mirror carries the time left, not an expiry time, so a client can apply it to its own
    // clock.
    EXPECT_NEAR(Mirror.Active[0].RemainingSeconds, 1800.f, 1.5f);

    Cards->CoopResetState();
    EXPECT_TRUE(Cards->OwnedCards.IsEmpty() && Cards->ActiveEffects.IsEmpty() && Cards->CardHistory.IsEmpty());
    // Shifts the hand's ids well past the local counter, as if the host had handed out many more
    // cards.
    for (FOwnedCard& Card : Mirror.Owned)
        Card.InstanceId += 500;
    TArray<FName> Played;
    Cards->OnCardPlayed.AddLambda([&](FName Id) { Played.Add(Id); });
    Cards->CoopImportState(Mirror);
    // The repeated import checks that an effect already mirrored does not announce itself as
    // played a second time.
    Cards->CoopImportState(Mirror);
    EXPECT_EQ(Played, TArray<FName>({FName(TEXT("BiggerBin"))}));
    // The counter must move past imported ids, or the next card granted here could reuse one.
    EXPECT_GT(Cards->NextInstanceId, Mirror.Owned[0].InstanceId);
    EXPECT_FLOAT_EQ(Cards->GetCargoCapacityMultiplier(), 1.25f);
    // In a session a level gained deals no card on its own.
    Play->World()->SetNetMode(NM_ListenServer);
    // The count of one below is the imported FastLoader; a dealt card would make it two.
    Cards->HandlePlayerLeveledUp(2);
    Play->World()->SetNetMode(NM_Standalone);
    EXPECT_EQ(Cards->OwnedCards.Num(), 1);
}

// A card played late in one level keeps its own clock through the next level.
TEST_F(CardSubsystemTest, ATimeCardPlayedBeforeALevelChangeEndsOnTimeAfterIt)
{
    // Puts the play well after the clock's start. The card begins near 1000 and ends near 2800;
    // the two checks fall at about 2701 and 3301, one on each side.
    Play->StepSeconds(1000.0);
    ASSERT_TRUE(Play1(TEXT("BiggerBin"))); // 1800 s
    Play->StepSeconds(500.0);
    Play->OpenBuiltLevel([](UWorld&) {});
    Play->Step(1);
    // 1000 + 500 + 1 s: the card clock runs on across levels instead of restarting with the new
    // world.
    EXPECT_NEAR(Cards->GetCardClockSeconds(), 1501.0, 2.0);
    Play->StepSeconds(1200.0); // 1300 s into the effect
    EXPECT_FLOAT_EQ(Cards->GetCargoCapacityMultiplier(), 1.25f);
    Play->StepSeconds(600.0); // past its 1800 s
    // Called directly, so the empty array does not depend on when the subsystem would prune by
    // itself.
    Cards->PruneExpiredEffects();
    EXPECT_TRUE(Cards->ActiveEffects.IsEmpty());
    EXPECT_FLOAT_EQ(Cards->GetCargoCapacityMultiplier(), 1.f);
}
} // namespace

namespace {
// The card pool, the contract templates and the milestone definitions are replaced whole by the configuration.
TEST(CareerSettings, ConfigurationReplacesThePoolTheTemplatesAndTheMilestones)
{
    FConfigCache& Config = FConfigCache::Get();
    // A section name of its own, loaded into a new object, keeps the override away from the class
    // defaults that the card tests read.
    const TCHAR* CardSection = TEXT("CardSettingsOverrideTest");
    Config.SetArray(CardSection, TEXT("CardPool"),
                    {TEXT("(CardId=Lucky,Rarity=Epic,EffectType=CargoCapacityBonus,Magnitude=0.5,Tags=(Fuel,Volume))")},
                    GGameIni);
    Config.SetInt(CardSection, TEXT("MaxActiveCards"), 5, GGameIni);
    UCardSettings* Cards = NewObject<UCardSettings>();
    Config.LoadObjectConfig(Cards, GGameIni, CardSection);
    // A new object starts from the class defaults, so a count of one shows that the configured
    // array replaced the pool and was not appended to it.
    ASSERT_EQ(Cards->CardPool.Num(), 1);
    EXPECT_EQ(Cards->CardPool[0].Rarity, ECardRarity::Epic);
    EXPECT_EQ(Cards->CardPool[0].Tags, (TArray<ECardTag>{ECardTag::Fuel, ECardTag::Volume}));
    // The entry leaves the cooldown out, so the struct's own default of 30 applies.
    EXPECT_FLOAT_EQ(Cards->CardPool[0].CooldownSeconds, 30.f);
    EXPECT_EQ(Cards->MaxActiveCards, 5);

    const TCHAR* ContractSection = TEXT("ContractSettingsOverrideTest");
    Config.SetArray(
        ContractSection, TEXT("ContractTemplates"),
        {TEXT(
            "(TemplateId=Tiny,ContractName=\"Tiny Run\",Objectives=((CommodityId=Waste.Glass,MinTons=1,MaxTons=2)))")},
        GGameIni);
    UContractSettings* Contracts = NewObject<UContractSettings>();
    Config.LoadObjectConfig(Contracts, GGameIni, ContractSection);
    ASSERT_EQ(Contracts->ContractTemplates.Num(), 1);
    EXPECT_EQ(Contracts->ContractTemplates[0].ContractName, FString(TEXT("Tiny Run")));
    EXPECT_FLOAT_EQ(Contracts->ContractTemplates[0].Objectives[0].MaxTons, 2.f);
    // Absent from the section, so it keeps its default: replacing one array leaves the other
    // settings alone.
    EXPECT_EQ(Contracts->MaxAvailableContracts, 8);

    const TCHAR* MilestoneSection = TEXT("MilestoneSettingsOverrideTest");
    Config.SetArray(MilestoneSection, TEXT("CountMilestones"), {TEXT("(Id=Bins_5,Threshold=5,CashBonus=10)")},
                    GGameIni);
    Config.SetBool(MilestoneSection, TEXT("bEnableMilestones"), false, GGameIni);
    UMilestoneSettings* Milestones = NewObject<UMilestoneSettings>();
    Config.LoadObjectConfig(Milestones, GGameIni, MilestoneSection);
    ASSERT_EQ(Milestones->CountMilestones.Num(), 1);
    EXPECT_EQ(Milestones->CountMilestones[0].Threshold, 5);
    EXPECT_FALSE(Milestones->bEnableMilestones);
    // CountMilestones was overridden, Milestones was not, so its 25 built-in entries must survive.
    EXPECT_EQ(Milestones->Milestones.Num(), 25);
}
} // namespace

#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"

namespace {
TEST_F(CardSubsystemTest, FleetMaintenanceRepairsEveryVehicleForNothing)
{
    UFleetManagementSubsystem* Fleet = Play->GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    USorvoEconomySubsystem* Economy = Play->GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    ASSERT_TRUE(Fleet && Economy);
    for (int32 Index = 0; Index < 2; ++Index)
    {
        // The reference is taken afresh for each vehicle, because adding another may move the
        // array's storage.
        FFleetVehicleData& Vehicle = Fleet->Vehicles.AddDefaulted_GetRef();
        Vehicle.VehicleId = FGuid::NewGuid();
        Vehicle.VehicleType = EVehicleType::StarterCollectionTruck;
        Vehicle.Status = EVehicleStatus::Stored;
        Vehicle.Damage.Minor = 0.5f;
        Vehicle.Damage.Major = 0.3f;
    }
    // Read just before the card is played, so a charge for the repairs would show as a difference
    // at the end.
    const float Funds = Economy->GetFunds();
    ASSERT_TRUE(Play1(TEXT("FleetMaintenance")));
    for (const FFleetVehicleData& Vehicle : Fleet->Vehicles)
    {
        EXPECT_FLOAT_EQ(Vehicle.Damage.Minor, 0.f);
        EXPECT_FLOAT_EQ(Vehicle.Damage.Major, 0.f);
    }
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds);
}
} // namespace
