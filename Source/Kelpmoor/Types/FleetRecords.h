#pragma once
// Records of the fleet, the Truck Yard tiers, the upgrade tree and a vehicle's damage and workshop figures.
#include "Engine/Core/Array.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Name.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Text.h"
#include "Engine/Object/Object.h" // object handles: weak, soft and plain pointers
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

class UTexture2D;

// A vehicle's accumulated damage per tier.
struct FVehicleDamageState
{
    KP_STRUCT(FVehicleDamageState)

    float Minor = 0.f;
    float Moderate = 0.f;
    float Major = 0.f;
    float ImpactSide = 0.f;

    // The state as the fleet stores it: tiers within 0..1, impact side within -1..1.
    FVehicleDamageState Clamped() const;
};

// One vehicle owned by the company.
struct FFleetVehicleData
{
    KP_STRUCT(FFleetVehicleData)

    FGuid VehicleId;
    FString VehicleName;
    EVehicleType VehicleType = EVehicleType::StarterCollectionTruck;
    float CurrentFuel = 0.f;
    float MaxFuel = 0.f;
    float CurrentCondition = 100.f;
    float MaxCondition = 100.f;
    TMap<EUpgradeCategory, int32> UpgradeTierByCategory;
    float PurchasePrice = 0.f;
    float CurrentValue = 0.f;
    float TotalEarnings = 0.f;
    float TotalOperatingCosts = 0.f;
    int32 LastUsedDay = 0;
    EVehicleStatus Status = EVehicleStatus::Stored;
    FGuid OwningYardId;
    // -1: no parking slot (also while parked at the mechanic).
    int32 ParkingSlotIndex = -1;
    FVehicleDamageState Damage;
    bool bParkedAtMechanic = false;
    FTransform LeftAtTransform;
    FString LeftAtMapName;
    FName PremiumVariantId;
    TArray<FWasteCargoLoad> CargoLoads;
    FTransform LastDrivenTransform;
    FString LastDrivenMapName;
};

struct FFleetTrailerData
{
    KP_STRUCT(FFleetTrailerData)

    FGuid TrailerId;
    ETrailerType TrailerType = ETrailerType::HeavyIndustrial;
    float PurchasePrice = 0.f;
    // Zero while the trailer is free.
    FGuid AttachedVehicleId;
};

// One expansion level of the Truck Yard.
struct FTruckYardTierDefinition
{
    KP_STRUCT(FTruckYardTierDefinition)

    ETruckYardTier Tier = ETruckYardTier::SmallYard;
    int32 VehicleCapacity = 3;
    bool bHasWorkshop = false;
    bool bHasFuelDepot = false;
    bool bHasServicing = false;
    float ExpansionCost = 0.f;
    int32 RequiredLevel = 1;
};

// One tier of one upgrade category.
struct FTruckUpgradeTierDefinition
{
    KP_STRUCT(FTruckUpgradeTierDefinition)

    EUpgradeTier Tier = EUpgradeTier::Standard;
    FString TierName;
    FText Description;
    float Cost = 1000.f;
    int32 RequiredLevel = 1;
    float RequiredReputation = 0.f;
    FName RequiredFeature;
    bool bRequiresPrerequisite = false;
    EUpgradeCategory PrerequisiteCategory = EUpgradeCategory::Engine;
    int32 PrerequisiteMinTierIndex = 0;
    float PrimaryValue = 1.f;
    float SecondaryValue = 1.f;
    float FuelConsumptionMultiplier = 1.f;
    TArray<FWasteTypeCapacity> SpecializedWasteTypeCapacities;
    TSoftObjectPtr<UTexture2D> Icon;
};

// An upgrade category with its tiers in order; an installed tier is an index into Tiers.
struct FTruckUpgradeCategoryDefinition
{
    KP_STRUCT(FTruckUpgradeCategoryDefinition)

    EUpgradeCategory Category = EUpgradeCategory::Engine;
    TArray<FTruckUpgradeTierDefinition> Tiers;
};

struct FVehicleRepairCost
{
    KP_STRUCT(FVehicleRepairCost)

    float Minor = 0.f;
    float Moderate = 0.f;
    float Major = 0.f;
    float Total = 0.f;
};

// Figures a workshop shows for the vehicle in it.
struct FVehicleStatsSummary
{
    KP_STRUCT(FVehicleStatsSummary)

    float CurrentFuel = 0.f;
    float MaxFuel = 0.f;
    float MaxGrossVehicleWeightKg = 0.f;
    float CurrentGrossWeightKg = 0.f;
};
