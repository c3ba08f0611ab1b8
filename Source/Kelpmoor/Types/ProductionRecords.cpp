/*
 * Registers the production chain's records with the reflection system and works out the few values
 * derived from them. Definitions are marked Editable, records of running state ReadOnly, and the
 * members of the save data Plain. A site's speed, line count and yield bonus are built up from the
 * upgrades installed so far, so the order of Upgrades decides what a tier brings. A rebuild's
 * stage and progress both depend on one countdown, BuildSecondsLeft, where a negative value means
 * that building hasn't begun.
 */
#include "Kelpmoor/Types/ProductionRecords.h"
#include <algorithm>

KP_BEGIN_STRUCT(FProductionAmount)
    KP_PROPERTY(ResourceId, Editable)
    KP_PROPERTY(Amount, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FProductionResourceDef)
    KP_PROPERTY(Id, Editable)
    KP_PROPERTY(DisplayName, Editable)
    KP_PROPERTY(Description, Editable)
    KP_PROPERTY(Kind, Editable)
    KP_PROPERTY(UnitWeightKg, Editable)
    KP_PROPERTY(MarketCommodityId, Editable)
    KP_PROPERTY(BaseValue, Editable)
    KP_PROPERTY(DirectSaleFraction, Editable)
    KP_PROPERTY(HauledSaleFraction, Editable)
    KP_PROPERTY(BuyerId, Editable)
    KP_PROPERTY(Colour, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FWasteSortingYield)
    KP_PROPERTY(WasteType, Editable)
    KP_PROPERTY(OutputsPerTonne, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FItemBreakdownDef)
    KP_PROPERTY(ItemId, Editable)
    KP_PROPERTY(DisplayName, Editable)
    KP_PROPERTY(Outputs, Editable)
    KP_PROPERTY(ResidueKg, Editable)
    KP_PROPERTY(DismantleSeconds, Editable)
    KP_PROPERTY(DepollutionSeconds, Editable)
    KP_PROPERTY(DepollutionFee, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FProductionSiteUpgrade)
    KP_PROPERTY(DisplayName, Editable)
    KP_PROPERTY(Description, Editable)
    KP_PROPERTY(Cost, Editable)
    KP_PROPERTY(ResourceCost, Editable)
    KP_PROPERTY(RequiredLevel, Editable)
    KP_PROPERTY(SpeedMultiplier, Editable)
    KP_PROPERTY(ExtraLines, Editable)
    KP_PROPERTY(YieldBonus, Editable)
    KP_PROPERTY(ExtraInputStorageKg, Editable)
    KP_PROPERTY(ExtraAcceptedWasteTypes, Editable)
    KP_PROPERTY(bRecoversElectronics, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FProductionSiteDef)
    KP_PROPERTY(SiteId, Editable)
    KP_PROPERTY(DisplayName, Editable)
    KP_PROPERTY(Description, Editable)
    KP_PROPERTY(LocationText, Editable)
    KP_PROPERTY(Kind, Editable)
    KP_PROPERTY(Colour, Editable)
    KP_PROPERTY(PurchaseCost, Editable)
    KP_PROPERTY(PurchaseResources, Editable)
    KP_PROPERTY(RequiredLevel, Editable)
    KP_PROPERTY(RequiredRegion, Editable)
    KP_PROPERTY(RequiredProject, Editable)
    KP_PROPERTY(RequiredSites, Editable)
    KP_PROPERTY(LinkedFacilityIds, Editable)
    KP_PROPERTY(AcceptedWasteTypes, Editable)
    KP_PROPERTY(SiteYields, Editable)
    KP_PROPERTY(AutoSellResources, Editable)
    KP_PROPERTY(FactoryRunningCostMultiplier, Editable)
    KP_PROPERTY(bDismantlesBulkyItems, Editable)
    KP_PROPERTY(BatchKg, Editable)
    KP_PROPERTY(BatchSeconds, Editable)
    KP_PROPERTY(InputStorageKg, Editable)
    KP_PROPERTY(BaseLines, Editable)
    KP_PROPERTY(Upgrades, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FProductionRecipe)
    KP_PROPERTY(RecipeId, Editable)
    KP_PROPERTY(SiteId, Editable)
    KP_PROPERTY(DisplayName, Editable)
    KP_PROPERTY(Inputs, Editable)
    KP_PROPERTY(Outputs, Editable)
    KP_PROPERTY(Seconds, Editable)
    KP_PROPERTY(RunningCost, Editable)
    KP_PROPERTY(RequiredSiteTier, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FProductionBuyerTypeDef)
    KP_PROPERTY(BuyerId, Editable)
    KP_PROPERTY(DisplayName, Editable)
    KP_PROPERTY(Customers, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRebuildProjectDef)
    KP_PROPERTY(RebuildId, Editable)
    KP_PROPERTY(DisplayName, Editable)
    KP_PROPERTY(RegionId, Editable)
    KP_PROPERTY(Description, Editable)
    KP_PROPERTY(Requirements, Editable)
    KP_PROPERTY(BuildSeconds, Editable)
    KP_PROPERTY(GrantMultiplier, Editable)
    KP_PROPERTY(RentPerDay, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FProductionSiteState)
    KP_PROPERTY(SiteId, ReadOnly)
    KP_PROPERTY(UpgradeTier, ReadOnly)
    KP_PROPERTY(bProcessMode, ReadOnly)
    KP_PROPERTY(InputStock, ReadOnly)
    KP_PROPERTY(BulkyQueue, ReadOnly)
    KP_PROPERTY(RepeatRecipes, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FProductionJob)
    KP_PROPERTY(JobId, ReadOnly)
    KP_PROPERTY(SiteId, ReadOnly)
    KP_PROPERTY(Kind, ReadOnly)
    KP_PROPERTY(SourceId, ReadOnly)
    KP_PROPERTY(Label, ReadOnly)
    KP_PROPERTY(Outputs, ReadOnly)
    KP_PROPERTY(ResidueKg, ReadOnly)
    KP_PROPERTY(CompletionCost, ReadOnly)
    KP_PROPERTY(TotalSeconds, ReadOnly)
    KP_PROPERTY(RemainingSeconds, ReadOnly)
    KP_PROPERTY(DepollutionSeconds, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FProductionShipment)
    KP_PROPERTY(BayId, ReadOnly)
    KP_PROPERTY(ResourceId, ReadOnly)
    KP_PROPERTY(Amount, ReadOnly)
    KP_PROPERTY(WeightKg, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FProductionOrder)
    KP_PROPERTY(OrderId, ReadOnly)
    KP_PROPERTY(BuyerId, ReadOnly)
    KP_PROPERTY(CustomerName, ReadOnly)
    KP_PROPERTY(ResourceId, ReadOnly)
    KP_PROPERTY(Amount, ReadOnly)
    KP_PROPERTY(Delivered, ReadOnly)
    KP_PROPERTY(PriceMultiplier, ReadOnly)
    KP_PROPERTY(BonusMoney, ReadOnly)
    KP_PROPERTY(LastDay, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FRebuildState)
    KP_PROPERTY(RebuildId, ReadOnly)
    KP_PROPERTY(Delivered, ReadOnly)
    KP_PROPERTY(BuildSecondsLeft, ReadOnly)
    KP_PROPERTY(bComplete, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FShipmentBuyerInfo)
    KP_PROPERTY(Name, ReadOnly)
    KP_PROPERTY(BuyerIds, ReadOnly)
    KP_PROPERTY(PriceMultiplier, ReadOnly)
    KP_PROPERTY(RebuildId, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FProductionCourierRun)
    KP_PROPERTY(BayId, ReadOnly)
    KP_PROPERTY(HelperSlotId, ReadOnly)
    KP_PROPERTY(DriverName, ReadOnly)
    KP_PROPERTY(Buyer, ReadOnly)
    KP_PROPERTY(TotalSeconds, ReadOnly)
    KP_PROPERTY(SecondsLeft, ReadOnly)
    KP_PROPERTY(Fee, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FProductionSaveData)
    KP_PROPERTY(Sites, Plain)
    KP_PROPERTY(Inventory, Plain)
    KP_PROPERTY(Jobs, Plain)
    KP_PROPERTY(NextJobId, Plain)
    KP_PROPERTY(Shipments, Plain)
    KP_PROPERTY(LifetimeSalesValue, Plain)
    KP_PROPERTY(LifetimeItemsDismantled, Plain)
    KP_PROPERTY(LifetimeProduced, Plain)
    KP_PROPERTY(Orders, Plain)
    KP_PROPERTY(NextOrderId, Plain)
    KP_PROPERTY(OrdersDay, Plain)
    KP_PROPERTY(LifetimeOrdersFilled, Plain)
    KP_PROPERTY(Rebuilds, Plain)
    KP_PROPERTY(Couriers, Plain)
KP_END_STRUCT()

float FProductionResourceDef::GetMaxUnitsPerShipment(float ShipmentWeightLimitKg) const
{
    // The floor of 0.01 kg prevents a division by zero for a resource without a weight. The result
    // isn't rounded: a limit of 1000 kg and a unit of 300 kg give about 3.33 units.
    return ShipmentWeightLimitKg / std::max(UnitWeightKg, 0.01f);
}

// Multiplies the factors of the installed upgrades, so two upgrades of 1.5 give 2.25 and not 2.
// Tier 0 gives 1.
float FProductionSiteDef::GetSpeedMultiplier(int32 Tier) const
{
    float Speed = 1.0f;
    // Tier is a count and not an index: tier 2 takes entries 0 and 1. A tier beyond the list
    // counts as all upgrades and a negative one as none, so the loop can't read past the end.
    const int32 Installed = std::clamp(Tier, 0, Upgrades.Num());
    for (int32 i = 0; i < Installed; ++i)
    {
        // A factor of 0 or less would stop or reverse the speed, and the later tiers would inherit
        // it, so at least 0.1 is used.
        Speed *= std::max(Upgrades[i].SpeedMultiplier, 0.1f);
    }
    return Speed;
}

// Adds the installed upgrades' lines to BaseLines: a base of 1 with upgrades adding 1 and 2 gives
// 4 at tier 2.
int32 FProductionSiteDef::GetLineCount(int32 Tier) const
{
    int32 Lines = BaseLines;
    const int32 Installed = std::clamp(Tier, 0, Upgrades.Num());
    for (int32 i = 0; i < Installed; ++i)
    {
        Lines += Upgrades[i].ExtraLines;
    }
    // The minimum applies to the sum and not to each step, so a negative ExtraLines can offset
    // other gains, but one line remains.
    return std::max(Lines, 1);
}

// Sums the bonuses where the speed multiplies its factors: 0.05 and 0.1 give 0.15. The total isn't
// clamped, so callers get a negative or large one as it is.
float FProductionSiteDef::GetYieldBonus(int32 Tier) const
{
    float Bonus = 0.0f;
    const int32 Installed = std::clamp(Tier, 0, Upgrades.Num());
    for (int32 i = 0; i < Installed; ++i)
    {
        Bonus += Upgrades[i].YieldBonus;
    }
    return Bonus;
}

// Checks in order of precedence: a missing record, then completion, then the countdown. Null is a
// valid argument, and bComplete outranks BuildSecondsLeft, so a finished project is Complete
// whatever its countdown holds.
ERebuildStage FRebuildState::GetStage(const FRebuildState* State)
{
    if (!State)
    {
        return ERebuildStage::Derelict;
    }
    if (State->bComplete)
    {
        return ERebuildStage::Complete;
    }
    // A countdown of exactly 0 still counts as Building; only bComplete moves the project on from
    // there.
    return State->BuildSecondsLeft < 0.0f ? ERebuildStage::Supplying : ERebuildStage::Building;
}

float FRebuildState::GetBuildProgress(float BuildSeconds) const
{
    // With 120 seconds to build and 30 left, this gives 1 - 30 / 120 = 0.75. It's meaningful only
    // once building has begun, since a negative countdown clamps to 1. The floor of 1 second
    // prevents a division by zero.
    return std::clamp(1.0f - BuildSecondsLeft / std::max(BuildSeconds, 1.0f), 0.0f, 1.0f);
}
