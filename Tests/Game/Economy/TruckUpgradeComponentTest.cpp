/*
 * Tests buying, selling, restoring and applying truck upgrades on a spawned van, and finally on
 * the van the player drives in the town level. A tier index of -1 means nothing is installed in a
 * category, and each purchase moves it up by one. Installed tiers flow from the upgrade component
 * to the cargo hold, the fuel tank and the movement component, so many checks read those
 * components and not the upgrades themselves. Money is followed through the economy's transaction
 * event, which shows what was booked and that refusals book nothing.
 */
#include <gtest/gtest.h>

#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Economy/PlayerProgressionSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Events/MilestoneSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
using EUpCat = EUpgradeCategory;

// Copy of one transaction event. Amount is signed: a purchase arrives as a negative number.
struct FTruckUpgradeBooking
{
    float Amount = 0.f;
    ECompanyTransactionCategory Category = ECompanyTransactionCategory::Other;
    FString Description;
};

class TruckUpgradeComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        // The van and its components belong to Play's world and the subsystems to its game
        // instance, so these plain pointers are valid as long as Play is.
        Van = Play.Spawn<ASorvoVanPawn>();
        Upgrades = Van->UpgradeComponent;
        Cargo = Van->CollectionSphere;
        Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        Progression = Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>();
        // Listening starts before the test body, so an empty Bookings at the end of a test proves
        // that nothing was charged or paid out through a transaction.
        Economy->OnMoneyTransaction.AddLambda([this](float Amount, ECompanyTransactionCategory Category, const FString& Text) {
            Bookings.Add({Amount, Category, Text});
        });
    }

    // A veteran with plenty of money, so that only the rule under test can refuse.
    void MakeVeteran(float Funds = 1000000.f)
    {
        // The fields are set directly, so no transaction is broadcast and Bookings starts empty.
        Progression->CurrentLevel = 99;
        Progression->Reputation = 1000.f;
        Economy->FundsGBP = Funds;
    }

    // A failing ASSERT leaves this helper but not the calling test, which carries on with its own
    // checks.
    void Buy(EUpCat Category)
    {
        FString Reason;
        ASSERT_TRUE(Upgrades->PurchaseNextUpgrade(Category, Reason)) << *Reason;
    }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    UTruckUpgradeComponent* Upgrades = nullptr;
    UCollectionComponent* Cargo = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    UPlayerProgressionSubsystem* Progression = nullptr;
    TArray<FTruckUpgradeBooking> Bookings;
};

// The capacity rule is a static function of its arguments, so it is tested without a world or a
// van.
TEST(TruckUpgradeCapacityTest, PoolShareAndSpecialisedStreamsFollowTheCapacityRule)
{
    TArray<FWasteTypeCapacity> Base = {{EWasteType::MixedWaste, 80.f}, {EWasteType::Recycling, 40.f}};
    TMap<EUpCat, int32> Tiers;
    using U = UTruckUpgradeComponent;
    // Without the pool, recycling has its own 40 kg. With it, the pool's 500 kg replaces that
    // figure. Glass has no base entry and gets 0.
    EXPECT_FLOAT_EQ(U::ComputeWasteTypeCapacityKg(Base, Tiers, EWasteType::Recycling, false, 500.f, 1.f), 40.f);
    EXPECT_FLOAT_EQ(U::ComputeWasteTypeCapacityKg(Base, Tiers, EWasteType::Recycling, true, 500.f, 1.f), 500.f);
    EXPECT_FLOAT_EQ(U::ComputeWasteTypeCapacityKg(Base, Tiers, EWasteType::Glass, false, 0.f, 1.f), 0.f);
    Tiers.Add(EUpCat::WasteHandling, 0);
    Tiers.Add(EUpCat::StorageCapacity, 1);
    // The first handling tier opens glass at 100 kg, the second storage tier raises that by 20% to
    // 120, and the last argument halves it to 60.
    EXPECT_FLOAT_EQ(U::ComputeWasteTypeCapacityKg(Base, Tiers, EWasteType::Glass, false, 0.f, 0.5f), 60.f);
    // The first handling tier does not open toxic waste, so there is nothing for the storage bonus
    // to raise.
    EXPECT_FLOAT_EQ(U::ComputeWasteTypeCapacityKg(Base, Tiers, EWasteType::ToxicWaste, false, 0.f, 1.f), 0.f);
    // An index beyond the catalogue is no tier at all.
    Tiers.Add(EUpCat::StorageCapacity, 17);
    Tiers.Add(EUpCat::WasteHandling, 9);
    // Neither index names a tier, so mixed waste falls back to its plain base of 80 and glass is
    // closed again.
    EXPECT_FLOAT_EQ(U::ComputeWasteTypeCapacityKg(Base, Tiers, EWasteType::MixedWaste, false, 0.f, 1.f), 80.f);
    EXPECT_FLOAT_EQ(U::ComputeWasteTypeCapacityKg(Base, Tiers, EWasteType::Glass, false, 0.f, 1.f), 0.f);
}
} // namespace

TEST_F(TruckUpgradeComponentTest, SharedPoolLeavesRoomForTheOtherTypes)
{
    Upgrades->bSharedCapacityPool = true;
    Upgrades->SharedCapacityPoolKg = 500.f;
    ASSERT_GT(Cargo->AddCargoLoad(EWasteType::MixedWaste, 300.f, 30.f), 0.f);
    EXPECT_FLOAT_EQ(Cargo->GetCargoWeightForType(EWasteType::MixedWaste), 300.f);
    // Other types' loads reduce a type's capacity, but its own load does not: recycling gets 500 -
    // 300 = 200, while mixed waste still reports 500.
    EXPECT_FLOAT_EQ(Upgrades->GetWasteTypeCapacityKg(EWasteType::Recycling), 200.f);
    EXPECT_FLOAT_EQ(Upgrades->GetWasteTypeCapacityKg(EWasteType::MixedWaste), 500.f);
    EXPECT_FLOAT_EQ(Upgrades->GetSharedPoolUsedKg(), 300.f);
    // The resulting capacity leaves the current load out, so both types report the whole pool.
    EXPECT_FLOAT_EQ(Upgrades->ResultingCapacityKg(EWasteType::Recycling), 500.f);
    EXPECT_FLOAT_EQ(Upgrades->ResultingCapacityKg(EWasteType::MixedWaste), 500.f);
    // The hold asks the bound questions: recycling has 200 kg of room left.
    EXPECT_FLOAT_EQ(Cargo->GetRemainingCapacityKg(EWasteType::Recycling), 200.f);
    // Room in the pool does not open a waste type: glass stays refused although 200 kg are free.
    EXPECT_FALSE(Cargo->IsWasteTypeAllowed(EWasteType::Glass));
}

TEST_F(TruckUpgradeComponentTest, PlainVehicleGainsGlassThenIsRefusedTheHeavyHopperAndSellsBack)
{
    MakeVeteran();
    EXPECT_FLOAT_EQ(Upgrades->GetWasteTypeCapacityKg(EWasteType::Glass), 0.f);
    EXPECT_FALSE(Cargo->IsWasteTypeAllowed(EWasteType::Glass));
    Buy(EUpCat::WasteHandling);
    EXPECT_FLOAT_EQ(Upgrades->GetWasteTypeCapacityKg(EWasteType::Glass), 100.f);
    EXPECT_TRUE(Cargo->IsWasteTypeAllowed(EWasteType::Glass));
    Buy(EUpCat::StorageCapacity);
    Buy(EUpCat::StorageCapacity);
    // The index counts from -1, so two purchases end at 1. That tier's factor of 1.2 takes glass
    // from 100 to 120 kg.
    EXPECT_EQ(Upgrades->GetCurrentTierIndex(EUpCat::StorageCapacity), 1);
    EXPECT_FLOAT_EQ(Upgrades->GetWasteTypeCapacityKg(EWasteType::Glass), 120.f);
    EXPECT_FLOAT_EQ(Upgrades->GetWasteTypeCapacityKg(EWasteType::MixedWaste), 120.f);
    // The storage tier raises the permitted gross weight by the same 20%. The comparison uses the
    // base weight, so a factor applied once per purchase on top of the last would show up here.
    EXPECT_NEAR(Van->VanMovement->MaxGrossVehicleWeightKg, Van->VanMovement->GetBaseMaxGrossVehicleWeightKg() * 1.2f, 0.01f);

    FString Reason;
    const float FundsBefore = Economy->GetFunds();
    EXPECT_FALSE(Upgrades->PurchaseNextUpgrade(EUpCat::StorageCapacity, Reason));
    // Level, reputation and funds are ample, so the missing suspension tier is the one thing left
    // to refuse the purchase.
    EXPECT_EQ(Reason, TEXT("Requires Suspension: Level 3."));
    EXPECT_FLOAT_EQ(Economy->GetFunds(), FundsBefore);

    float Refund = 0.f;
    ASSERT_TRUE(Upgrades->SellCurrentTier(EUpCat::StorageCapacity, Refund, Reason)) << *Reason;
    EXPECT_FLOAT_EQ(Refund, 5000.f);
    // FundsBefore was read after the purchases, so the difference is exactly the refund.
    EXPECT_FLOAT_EQ(Economy->GetFunds(), FundsBefore + 5000.f);
    EXPECT_EQ(Upgrades->GetCurrentTierIndex(EUpCat::StorageCapacity), 0);
    ASSERT_FALSE(Bookings.IsEmpty());
    EXPECT_EQ(Bookings.Last().Category, ECompanyTransactionCategory::UpgradeSale);
    EXPECT_EQ(Bookings.Last().Description, TEXT("Sold upgrade: Extended Hopper"));
    // Selling steps down one tier and does not empty the category: the first storage tier remains
    // and gives 100 * 1.1 = 110.
    EXPECT_FLOAT_EQ(Upgrades->GetWasteTypeCapacityKg(EWasteType::Glass), 110.f);
}

TEST_F(TruckUpgradeComponentTest, PurchaseBooksThePriceAndReachesTheMilestone)
{
    MakeVeteran(4000.f);
    TArray<FString> Events;
    Upgrades->OnUpgradePurchased.AddLambda([&](EUpCat, const FString& Name) { Events.Add(Name); });
    FString Reason;
    // 5000 at a multiplier of 0.8 needs exactly 4000.
    ASSERT_TRUE(Upgrades->PurchaseNextUpgrade(EUpCat::Engine, Reason, 0.8f)) << *Reason;
    // The first upgrade's milestone pays its 250 after the price is booked.
    EXPECT_NEAR(Economy->GetFunds(), 250.f, 0.001f);
    // The price comes first and the milestone reward second, so the reward can't help to pay for
    // the upgrade that earns it.
    ASSERT_EQ(Bookings.Num(), 2);
    EXPECT_EQ(Bookings[1].Description, TEXT("Milestone: First Truck Upgrade"));
    EXPECT_FLOAT_EQ(Bookings[0].Amount, -4000.f);
    EXPECT_EQ(Bookings[0].Category, ECompanyTransactionCategory::Upgrade);
    EXPECT_EQ(Bookings[0].Description, TEXT("Upgrade: Improved Engine"));
    EXPECT_EQ(Events, TArray<FString>({TEXT("Improved Engine")}));
    EXPECT_TRUE(Play.GameInstance()->GetSubsystem<UMilestoneSubsystem>()->ReachedMilestones.Contains(FName(TEXT("FirstUpgrade"))));
}

TEST_F(TruckUpgradeComponentTest, RefusalsComeInTheirOrderAndChargeNothing)
{
    FString Reason;
    Economy->FundsGBP = 100.f;
    Progression->CurrentLevel = 1;
    struct FCase
    {
        EUpCat Category;
        const TCHAR* Reason;
    };
    // Level comes before money; the prerequisite before the level.
    Upgrades->InstalledTierIndexByCategory.Add(EUpCat::Engine, 0);
    // Each case breaks more than one rule, so the text shows which is checked first. The fuel tank
    // fails on level and on money and names the level. The engine's second tier also lacks a
    // prerequisite, and the player is at level 1, yet the prerequisite is named.
    const FCase Cases[] = {
        {EUpCat::FuelTank, TEXT("Requires level 3 (currently 1).")},
        {EUpCat::Engine, TEXT("Requires Garbage Capacity: Level 2.")},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_FALSE(Upgrades->PurchaseNextUpgrade(Case.Category, Reason));
        EXPECT_EQ(Reason, Case.Reason);
    }
    Progression->CurrentLevel = 99;
    // With the level raised, money is the rule left to fail: the tank costs 2000 and 100 is there.
    EXPECT_FALSE(Upgrades->CanPurchaseNextUpgrade(EUpCat::FuelTank, Reason));
    // The amounts go through FormatMoney here as well, so the expected text follows the game's
    // money format.
    EXPECT_EQ(Reason, TEXT("Requires ") + FormatMoney(2000.f, 0) + TEXT(" (have ") + FormatMoney(100.f, 0) + TEXT(")."));

    // The region gate comes first for hazardous handling.
    Economy->FundsGBP = 1000000.f;
    // Puts the first handling tier in place without a purchase, so that the hazardous tier is
    // next. Level and funds are high enough now, which leaves the region gate to refuse it.
    Upgrades->InstalledTierIndexByCategory.Add(EUpCat::WasteHandling, 0);
    EXPECT_FALSE(Upgrades->CanPurchaseNextUpgrade(EUpCat::WasteHandling, Reason));
    EXPECT_EQ(Reason, TEXT("Requires Hazardous Waste Operations (expand into a new region to unlock it)."));

    // Index 1 is the last efficiency tier, so there is no next one to offer.
    Upgrades->InstalledTierIndexByCategory.Add(EUpCat::Efficiency, 1);
    EXPECT_FALSE(Upgrades->CanPurchaseNextUpgrade(EUpCat::Efficiency, Reason));
    EXPECT_EQ(Reason, TEXT("No further upgrades available in this category."));
    Upgrades->bHasAutoLoaders = false;
    EXPECT_FALSE(Upgrades->CanPurchaseNextUpgrade(EUpCat::AutoLoaderCount, Reason));
    EXPECT_EQ(Reason, TEXT("This vehicle can't be fitted with this upgrade."));
    EXPECT_TRUE(Bookings.IsEmpty());
}

TEST_F(TruckUpgradeComponentTest, SellingGuardsBaseEquipmentAndPrerequisitesOfOtherCategories)
{
    FString Reason;
    EXPECT_FALSE(Upgrades->CanSellCurrentTier(EUpCat::Suspension, Reason));
    EXPECT_EQ(Reason, TEXT("This is the truck's base equipment and cannot be sold."));
    // Restoring replaces the installed set and books nothing, so the hopper and the suspension it
    // needs can be set up in one call.
    Upgrades->RestoreInstalledTiers({{EUpCat::Suspension, 1}, {EUpCat::StorageCapacity, 2}});
    EXPECT_FALSE(Upgrades->CanSellCurrentTier(EUpCat::Suspension, Reason));
    EXPECT_EQ(Reason, TEXT("Garbage Capacity (Heavy Hauler Hopper) needs this upgrade -- sell that first."));
    float Refund = 0.f;
    ASSERT_TRUE(Upgrades->SellCurrentTier(EUpCat::StorageCapacity, Refund, Reason)) << *Reason;
    EXPECT_FLOAT_EQ(Refund, 10000.f);
    // The same sale that was refused above is allowed once the hopper that depended on it is gone.
    EXPECT_TRUE(Upgrades->CanSellCurrentTier(EUpCat::Suspension, Reason)) << *Reason;
    // Selling the last tier keeps the key at -1.
    Upgrades->RestoreInstalledTiers({{EUpCat::Tyres, 0}});
    ASSERT_TRUE(Upgrades->SellCurrentTier(EUpCat::Tyres, Refund, Reason));
    // FindRef returns 0 for an absent key, which would read as the first tier. An emptied category
    // therefore has to hold an explicit -1.
    EXPECT_EQ(Upgrades->InstalledTierIndexByCategory.FindRef(EUpCat::Tyres), -1);
    EXPECT_TRUE(Upgrades->InstalledTierIndexByCategory.Contains(EUpCat::Tyres));
}

TEST_F(TruckUpgradeComponentTest, AppliedTiersReachTheVehiclesComponents)
{
    UTruckFuelComponent* Tank = Van->FuelComponent;
    // Read before any tier is applied, so the end of the test can show that removing the tiers
    // brings the tank back to this size.
    const float BaseTank = Tank->MaxFuel;
    Upgrades->RestoreInstalledTiers({{EUpCat::FuelTank, 2}, {EUpCat::Engine, 3}, {EUpCat::Efficiency, 1}, {EUpCat::CollectionSystem, 1}});
    EXPECT_FLOAT_EQ(Tank->MaxFuel, 150.f);
    EXPECT_FLOAT_EQ(Tank->EngineConsumptionMultiplier, 1.25f);
    EXPECT_FLOAT_EQ(Tank->EfficiencyMultiplier, 0.78f);
    EXPECT_FLOAT_EQ(Cargo->GetCollectionSpeedMultiplier(), 1.3f);
    EXPECT_FLOAT_EQ(Upgrades->GetCollectionExpMultiplier(), 1.1f);
    // The variant's factors multiply with the tiers': collection speed becomes 1.3 * 2 = 2.6. The
    // consumption factor of 0 is raised to 0.0001, so the engine keeps a tiny consumption and not
    // none.
    Upgrades->SetVariantMultipliers(1.f, 1.f, 1.f, 0.f, 2.f);
    EXPECT_NEAR(Tank->EngineConsumptionMultiplier, 1.25f * 0.0001f, 1e-6f);
    EXPECT_FLOAT_EQ(Cargo->GetCollectionSpeedMultiplier(), 2.6f);
    // An empty set has to undo the earlier values as well as clear the indices: the tank returns
    // to its base size and efficiency to 1.
    Upgrades->RestoreInstalledTiers({});
    EXPECT_FLOAT_EQ(Tank->MaxFuel, BaseTank);
    EXPECT_FLOAT_EQ(Tank->EfficiencyMultiplier, 1.f);
}

TEST_F(TruckUpgradeComponentTest, AutoLoaderCountRoundsHalfUpWithinOneToEight)
{
    // 2.5 rounds up to 3, 9 is cut to 8 and 0.2 is raised to 1. A whole number within the range
    // passes unchanged.
    const TPair<float, int32> Cases[] = {{2.5f, 3}, {9.f, 8}, {0.2f, 1}, {4.f, 4}};
    // Edits the shared default settings in place. The loop uses EXPECT and not ASSERT, so a
    // failing case still reaches the line that puts the original value back.
    FTruckUpgradeCategoryDefinition* Loaders = const_cast<FTruckUpgradeCategoryDefinition*>(
        GetDefault<UTruckUpgradeSettings>()->FindCategory(EUpCat::AutoLoaderCount));
    ASSERT_NE(Loaders, nullptr);
    const float Original = Loaders->Tiers[0].PrimaryValue;
    for (const TPair<float, int32>& Case : Cases)
    {
        Loaders->Tiers[0].PrimaryValue = Case.Key;
        // Restoring applies the tiers again, which is what carries the changed setting into the
        // cargo hold.
        Upgrades->RestoreInstalledTiers({{EUpCat::AutoLoaderCount, 0}});
        EXPECT_EQ(Cargo->GetMaxSimultaneousLoaders(), Case.Value) << Case.Key;
    }
    Loaders->Tiers[0].PrimaryValue = Original;
    // Without auto loaders the restored entry is dropped and the count falls back to one.
    Upgrades->bHasAutoLoaders = false;
    Upgrades->RestoreInstalledTiers({{EUpCat::AutoLoaderCount, 2}});
    EXPECT_FALSE(Upgrades->InstalledTierIndexByCategory.Contains(EUpCat::AutoLoaderCount));
    EXPECT_EQ(Cargo->GetMaxSimultaneousLoaders(), 1);
}

TEST_F(TruckUpgradeComponentTest, APeerTierInstallsOnlyTheNextTierAndChargesNothing)
{
    // From -1 the one acceptable index is 0, so 1 is ignored. Once 0 is installed, 3 would skip
    // tiers and is ignored too, while 1 is the next step and goes in.
    Upgrades->ApplyPeerTier(EUpCat::Engine, 1);
    EXPECT_EQ(Upgrades->GetCurrentTierIndex(EUpCat::Engine), -1);
    Upgrades->ApplyPeerTier(EUpCat::Engine, 0);
    EXPECT_EQ(Upgrades->GetCurrentTierIndex(EUpCat::Engine), 0);
    Upgrades->ApplyPeerTier(EUpCat::Engine, 3);
    EXPECT_EQ(Upgrades->GetCurrentTierIndex(EUpCat::Engine), 0);
    Upgrades->ApplyPeerTier(EUpCat::Engine, 1);
    EXPECT_EQ(Upgrades->GetCurrentTierIndex(EUpCat::Engine), 1);
    // Auto-loaders only on a truck that has them.
    Upgrades->bHasAutoLoaders = false;
    Upgrades->ApplyPeerTier(EUpCat::AutoLoaderCount, 0);
    // Index 0 would be the next tier here, so it is the missing auto-loaders that turn it away.
    EXPECT_EQ(Upgrades->GetCurrentTierIndex(EUpCat::AutoLoaderCount), -1);
    EXPECT_TRUE(Bookings.IsEmpty());
}

// The town as the player starts it: the driven van's hold asks its upgrades, tier by tier.
TEST(TruckUpgradeTownTest, TheDrivenVanGainsGlassAndCapacityAsTiersAreBought)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    // The level runs two steps before the player's pawn is looked up.
    Play.Step(2);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    UTruckUpgradeComponent* Upgrades = Van->GetUpgradeComponent();
    UCollectionComponent* Hold = Van->GetCollectionComponent();
    ASSERT_TRUE(Upgrades && Hold);
    EXPECT_FALSE(Hold->IsWasteTypeAllowed(EWasteType::Glass));
    EXPECT_FLOAT_EQ(Hold->GetRemainingCapacityKg(EWasteType::Glass), 0.f);

    // Raised directly so that the level can't refuse the purchases below. The hopper refusal
    // further down then comes from the suspension.
    Play.GameInstance()->GetSubsystem<UPlayerProgressionSubsystem>()->CurrentLevel = 20;
    USorvoEconomySubsystem* Economy = Play.GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
    Economy->FundsGBP = 100000.f;
    FString Reason;
    ASSERT_TRUE(Upgrades->PurchaseNextUpgrade(EUpgradeCategory::WasteHandling, Reason)) << *Reason;
    EXPECT_TRUE(Hold->IsWasteTypeAllowed(EWasteType::Glass));
    // The hold is empty, so the remaining room equals the full capacity: 100 kg now, and 100 * 1.2
    // = 120 after two storage tiers.
    EXPECT_FLOAT_EQ(Hold->GetRemainingCapacityKg(EWasteType::Glass), 100.f);
    ASSERT_TRUE(Upgrades->PurchaseNextUpgrade(EUpgradeCategory::StorageCapacity, Reason)) << *Reason;
    ASSERT_TRUE(Upgrades->PurchaseNextUpgrade(EUpgradeCategory::StorageCapacity, Reason)) << *Reason;
    EXPECT_FLOAT_EQ(Hold->GetRemainingCapacityKg(EWasteType::Glass), 120.f);
    EXPECT_FALSE(Upgrades->PurchaseNextUpgrade(EUpgradeCategory::StorageCapacity, Reason));
    EXPECT_EQ(Reason, TEXT("Requires Suspension: Level 3."));
    // Read after the purchases and the refused attempt, so neither the prices nor a milestone
    // reward enters the comparison with the refund.
    const float Funds = Economy->GetFunds();
    float Refund = 0.f;
    ASSERT_TRUE(Upgrades->SellCurrentTier(EUpgradeCategory::StorageCapacity, Refund, Reason)) << *Reason;
    EXPECT_FLOAT_EQ(Refund, 5000.f);
    EXPECT_FLOAT_EQ(Economy->GetFunds(), Funds + 5000.f);
}
