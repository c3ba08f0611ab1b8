/*
 * Checks the production records: starting values, the rebuild stage rules, how site upgrades
 * combine, and archive round trips. A rebuild's stage is worked out from its timer and completion
 * flag, and a site's speed, lines and yield from its base values plus the upgrades reached. The
 * stage therefore depends on the saved timer keeping its negative value until building begins.
 */
#include "Kelpmoor/Types/ProductionRecords.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

TEST(ProductionRecords, Defaults)
{
    ExpectDefaults<FProductionSaveData>({{"NextJobId", 1}, {"NextOrderId", 1}, {"OrdersDay", 0}});
    // The timer starts at -1 because 0 already means building, so zero cannot stand for not
    // started.
    ExpectDefaults<FRebuildState>({{"BuildSecondsLeft", -1.0}, {"bComplete", false}});
    ExpectDefaults<FProductionSiteState>({{"UpgradeTier", 0}, {"bProcessMode", true}});
    ExpectDefaults<FProductionCourierRun>({{"HelperSlotId", -1}, {"TotalSeconds", 1.0}, {"SecondsLeft", 1.0}});
    // The shared record names recycling by default, not mixed waste.
    ExpectDefaults<FWasteSortingYield>({{"WasteType", "Recycling"}});
    ExpectDefaults<FProductionResourceDef>({{"Kind", "Material"}, {"UnitWeightKg", 1.0}, {"BaseValue", 1.0},
        {"DirectSaleFraction", 1.0}, {"HauledSaleFraction", 1.0}});
    EXPECT_EQ(FProductionResourceDef().Colour, FLinearColor(0.5f, 0.5f, 0.5f, 1.0f));
    ExpectDefaults<FProductionSiteDef>({{"Kind", "Processing"}, {"RequiredLevel", 1}, {"BatchKg", 500.0},
        {"BatchSeconds", 45.0}, {"InputStorageKg", 8000.0}, {"BaseLines", 1}, {"FactoryRunningCostMultiplier", 1.0}});
    ExpectDefaults<FItemBreakdownDef>({{"DismantleSeconds", 40.0}});
    ExpectDefaults<FProductionRecipe>({{"Seconds", 120.0}, {"RequiredSiteTier", 0}});
    ExpectDefaults<FRebuildProjectDef>({{"BuildSeconds", 150.0}, {"GrantMultiplier", 1.15}, {"RentPerDay", 400.0}});
    ExpectDefaults<FProductionJob>({{"Kind", "Sorting"}, {"TotalSeconds", 1.0}, {"RemainingSeconds", 1.0}});
    ExpectDefaults<FProductionOrder>({{"PriceMultiplier", 1.0}});
    ExpectDefaults<FShipmentBuyerInfo>({{"PriceMultiplier", 1.0}});
}

TEST(ProductionRecords, RebuildStages)
{
    // A block with no state record is passed as null and counts as derelict, so a caller may hand
    // over a failed lookup directly.
    EXPECT_EQ(FRebuildState::GetStage(nullptr), ERebuildStage::Derelict);

    FRebuildState State;
    EXPECT_EQ(FRebuildState::GetStage(&State), ERebuildStage::Supplying);
    // A timer at exactly 0 is still building; the stage moves to complete through bComplete, not
    // through the timer running out.
    State.BuildSecondsLeft = 0.0f;
    EXPECT_EQ(FRebuildState::GetStage(&State), ERebuildStage::Building);
    State.BuildSecondsLeft = 30.0f;
    EXPECT_EQ(FRebuildState::GetStage(&State), ERebuildStage::Building);
    // Progress is the elapsed share: 1 - 30/150 = 0.8.
    EXPECT_NEAR(State.GetBuildProgress(150.0f), 0.8f, 1e-6f);
    // A build time below one second counts as one.
    State.BuildSecondsLeft = 0.25f;
    // With the build time raised to 1, the result is 1 - 0.25/1 = 0.75 and the zero does not
    // become a divisor.
    EXPECT_NEAR(State.GetBuildProgress(0.0f), 0.75f, 1e-6f);
    State.bComplete = true;
    EXPECT_EQ(FRebuildState::GetStage(&State), ERebuildStage::Complete);
    // A finished block never drops back to supplying, whatever its timer says.
    State.BuildSecondsLeft = -1.0f;
    EXPECT_EQ(FRebuildState::GetStage(&State), ERebuildStage::Complete);
}

TEST(ProductionRecords, SiteUpgradesCombine)
{
    FProductionSiteDef Site;
    // Zero base lines makes the lower limit visible: tier 0 gives 1 by the limit, and tier 1 gives
    // 0 + 1 = 1 from the upgrade.
    Site.BaseLines = 0;
    FProductionSiteUpgrade Faster;
    Faster.SpeedMultiplier = 1.5f;
    Faster.ExtraLines = 1;
    Faster.YieldBonus = 0.1f;
    FProductionSiteUpgrade Broken;
    Broken.SpeedMultiplier = 0.0f; // counts as 0.1
    Broken.YieldBonus = 0.05f;
    // Array order is tier order: tier 1 applies the first entry and tier 2 applies both, so
    // reordering the entries changes what a saved tier means.
    Site.Upgrades = {Faster, Broken};

    EXPECT_FLOAT_EQ(Site.GetSpeedMultiplier(0), 1.0f);
    EXPECT_EQ(Site.GetLineCount(0), 1); // never below one line
    EXPECT_FLOAT_EQ(Site.GetSpeedMultiplier(1), 1.5f);
    EXPECT_EQ(Site.GetLineCount(1), 1);
    // Speeds multiply while yield bonuses add: 1.5 x 0.1 = 0.15 and 0.1 + 0.05 = 0.15.
    EXPECT_NEAR(Site.GetSpeedMultiplier(2), 0.15f, 1e-6f);
    EXPECT_NEAR(Site.GetYieldBonus(2), 0.15f, 1e-6f);
    // A tier past the end uses the upgrades there are, so 9 gives the same as 2.
    EXPECT_NEAR(Site.GetSpeedMultiplier(9), 0.15f, 1e-6f);

    FProductionResourceDef Feather;
    Feather.UnitWeightKg = 0.0f;
    // A zero unit weight is treated as 0.01 kg, giving 1000 / 0.01 = 100000 units instead of a
    // division by zero.
    EXPECT_FLOAT_EQ(Feather.GetMaxUnitsPerShipment(1000.0f), 100000.0f);
}

TEST(ProductionRecords, RoundTrips)
{
    ExpectDefaultsRoundTrip<FProductionAmount, FProductionResourceDef, FWasteSortingYield, FItemBreakdownDef,
        FProductionSiteUpgrade, FProductionSiteDef, FProductionRecipe, FProductionBuyerTypeDef, FRebuildProjectDef,
        FProductionSiteState, FProductionJob, FProductionShipment, FProductionOrder, FRebuildState, FShipmentBuyerInfo,
        FProductionCourierRun, FProductionSaveData>();

    // One save record holds arrays, a map and records within records, so a single trip covers
    // several levels of nesting.
    FProductionSaveData Data;
    FProductionSiteState& Site = Data.Sites.AddDefaulted_GetRef();
    Site.SiteId = "SortingShed";
    Site.UpgradeTier = 2;
    Site.bProcessMode = false;
    FWasteCargoLoad Plastic;
    Plastic.WasteType = EWasteType::Plastic;
    Plastic.WeightKg = 320.0f;
    Site.InputStock.Add(Plastic);
    Site.BulkyQueue = {FName("Fridge")};
    Data.Inventory.Add(FName("Aluminium"), 12.5f);
    FProductionJob& Job = Data.Jobs.AddDefaulted_GetRef();
    Job.JobId = 7;
    Job.Kind = EProductionJobKind::Dismantling;
    Job.Outputs.Add(FProductionAmount{FName("Copper"), 2.0f});
    Data.NextJobId = 8;
    FRebuildState& Rebuild = Data.Rebuilds.AddDefaulted_GetRef();
    Rebuild.RebuildId = "Terrace";
    Rebuild.BuildSecondsLeft = 12.0f;
    FProductionCourierRun& Courier = Data.Couriers.AddDefaulted_GetRef();
    Courier.HelperSlotId = 2;
    Courier.Buyer.Name = "Harbour Builders";
    Courier.Buyer.BuyerIds = {FName("Builder")};
    ExpectSampleRoundTrips(Data);

    FProductionSiteDef Def;
    Def.Kind = EProductionSiteKind::Manufacturing;
    Def.AcceptedWasteTypes = {EWasteType::Metal, EWasteType::ElectronicWaste};
    FProductionSiteUpgrade Upgrade;
    Upgrade.ExtraAcceptedWasteTypes = {EWasteType::Textiles};
    Upgrade.bRecoversElectronics = true;
    Def.Upgrades.Add(Upgrade);
    ExpectSampleRoundTrips(Def);
}
