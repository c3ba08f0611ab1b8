/*
 * Lists the fields of the fleet, yard, upgrade and workshop records for the reflection system, and
 * holds damage figures to their ranges. The damage state and the yard and upgrade definitions are
 * registered as editable, while vehicles, trailers, repair costs and the stats summary are
 * read-only. The records refer to one another by nesting: a vehicle holds a damage state, and an
 * upgrade category holds its tiers.
 */
#include "Kelpmoor/Types/FleetRecords.h"

#include <algorithm>

// Each entry names a member of the struct in the header, so renaming a member there means changing
// its line here too. A member added to the header stays unlisted until it gets a line of its own.
KP_BEGIN_STRUCT(FVehicleDamageState)
KP_PROPERTY(Minor, Editable)
KP_PROPERTY(Moderate, Editable)
KP_PROPERTY(Major, Editable)
KP_PROPERTY(ImpactSide, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FFleetVehicleData)
KP_PROPERTY(VehicleId, ReadOnly)
KP_PROPERTY(VehicleName, ReadOnly)
KP_PROPERTY(VehicleType, ReadOnly)
KP_PROPERTY(CurrentFuel, ReadOnly)
KP_PROPERTY(MaxFuel, ReadOnly)
KP_PROPERTY(CurrentCondition, ReadOnly)
KP_PROPERTY(MaxCondition, ReadOnly)
KP_PROPERTY(UpgradeTierByCategory, ReadOnly)
KP_PROPERTY(PurchasePrice, ReadOnly)
KP_PROPERTY(CurrentValue, ReadOnly)
KP_PROPERTY(TotalEarnings, ReadOnly)
KP_PROPERTY(TotalOperatingCosts, ReadOnly)
KP_PROPERTY(LastUsedDay, ReadOnly)
KP_PROPERTY(Status, ReadOnly)
KP_PROPERTY(OwningYardId, ReadOnly)
KP_PROPERTY(ParkingSlotIndex, ReadOnly)
KP_PROPERTY(Damage, ReadOnly)
KP_PROPERTY(bParkedAtMechanic, ReadOnly)
KP_PROPERTY(LeftAtTransform, ReadOnly)
KP_PROPERTY(LeftAtMapName, ReadOnly)
KP_PROPERTY(PremiumVariantId, ReadOnly)
KP_PROPERTY(CargoLoads, ReadOnly)
KP_PROPERTY(LastDrivenTransform, ReadOnly)
KP_PROPERTY(LastDrivenMapName, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FFleetTrailerData)
KP_PROPERTY(TrailerId, ReadOnly)
KP_PROPERTY(TrailerType, ReadOnly)
KP_PROPERTY(PurchasePrice, ReadOnly)
KP_PROPERTY(AttachedVehicleId, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FTruckYardTierDefinition)
KP_PROPERTY(Tier, Editable)
KP_PROPERTY(VehicleCapacity, Editable)
KP_PROPERTY(bHasWorkshop, Editable)
KP_PROPERTY(bHasFuelDepot, Editable)
KP_PROPERTY(bHasServicing, Editable)
KP_PROPERTY(ExpansionCost, Editable)
KP_PROPERTY(RequiredLevel, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FTruckUpgradeTierDefinition)
KP_PROPERTY(Tier, Editable)
KP_PROPERTY(TierName, Editable)
KP_PROPERTY(Description, Editable)
KP_PROPERTY(Cost, Editable)
KP_PROPERTY(RequiredLevel, Editable)
KP_PROPERTY(RequiredReputation, Editable)
KP_PROPERTY(RequiredFeature, Editable)
KP_PROPERTY(bRequiresPrerequisite, Editable)
KP_PROPERTY(PrerequisiteCategory, Editable)
KP_PROPERTY(PrerequisiteMinTierIndex, Editable)
KP_PROPERTY(PrimaryValue, Editable)
KP_PROPERTY(SecondaryValue, Editable)
KP_PROPERTY(FuelConsumptionMultiplier, Editable)
KP_PROPERTY(SpecializedWasteTypeCapacities, Editable)
KP_PROPERTY(Icon, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FTruckUpgradeCategoryDefinition)
KP_PROPERTY(Category, Editable)
KP_PROPERTY(Tiers, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FVehicleRepairCost)
KP_PROPERTY(Minor, ReadOnly)
KP_PROPERTY(Moderate, ReadOnly)
KP_PROPERTY(Major, ReadOnly)
KP_PROPERTY(Total, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FVehicleStatsSummary)
KP_PROPERTY(CurrentFuel, ReadOnly)
KP_PROPERTY(MaxFuel, ReadOnly)
KP_PROPERTY(MaxGrossVehicleWeightKg, ReadOnly)
KP_PROPERTY(CurrentGrossWeightKg, ReadOnly)
KP_END_STRUCT()

FVehicleDamageState FVehicleDamageState::Clamped() const
{
    // The result is built in a fresh record, so the state it is called on keeps its raw values and
    // the caller must store what is returned.
    FVehicleDamageState Out;
    // Each tier is limited on its own, with no carry into the next: Minor 1.3 becomes 1 and
    // Moderate stays as it was.
    Out.Minor = std::clamp(Minor, 0.f, 1.f);
    Out.Moderate = std::clamp(Moderate, 0.f, 1.f);
    Out.Major = std::clamp(Major, 0.f, 1.f);
    // Signed, unlike the tiers, so a negative value survives: -0.4 is kept and -2 becomes -1.
    Out.ImpactSide = std::clamp(ImpactSide, -1.f, 1.f);
    return Out;
}
