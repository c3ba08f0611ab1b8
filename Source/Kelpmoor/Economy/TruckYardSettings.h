#pragma once
// The catalogue of everything the company can own: per vehicle type its class, price, condition, repair
// multiplier, thumbnail and trailer; the trailer prices; the four yard tiers; the sale refunds; the price
// of charge; and the display texts of vehicle, trailer, expense and revenue types.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/ObjectPtrTypes.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Types/FleetRecords.h"
#include "Kelpmoor/Types/VehicleType.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

class UTexture2D;

// One row of the vehicle table (Content/Data/DT_TruckYardVehicles): the type's class asset under
// "/Game/Blueprints/Vans/", the type whose class stands in when the asset is missing (without one, the
// base class), the price, the condition of a new one and the repair multiplier (1: none listed).
// A trailer the yard sells, its price and the vehicle types that pull it, a row of
// Content/Data/DT_Trailers.
struct FTrailerRow
{
    KP_STRUCT(FTrailerRow)

    ETrailerType Trailer = ETrailerType::HeavyIndustrial;
    float Price = 0.f;
    TArray<EVehicleType> Vehicles;
};

// One row of the vehicle table (Content/Data/DT_TruckYardVehicles): the type's class asset under
// "/Game/Blueprints/Vans/", the type whose class stands in when the asset is missing (without one, the
// base class), the price, the condition of a new one and the repair multiplier (1: none listed).
struct FTruckYardVehicleRow
{
    KP_STRUCT(FTruckYardVehicleRow)

    EVehicleType Type = EVehicleType::StarterCollectionTruck;
    FString Asset;
    bool bFallsBackToType = false;
    EVehicleType FallbackType = EVehicleType::StarterCollectionTruck;
    float Price = 0.f;
    float MaxCondition = 100.f;
    float RepairCostMultiplier = 1.f;
};

class UTruckYardSettings : public UDeveloperSettings
{
    KP_CLASS(UTruckYardSettings, UDeveloperSettings)

public:
    UTruckYardSettings();

    TArray<FTruckYardTierDefinition> Tiers;
    // Discount on truck upgrades bought at the truck yard's workshop, percent.
    float TruckYardUpgradeDiscountPercent = 10.f;
    TMap<EVehicleType, TSubclassOf<ASorvoVanPawn>> VehicleClassByType;
    // Price of one unit of electric charge at the yard.
    float ElectricChargePricePerUnit = 0.6f;
    TMap<EVehicleType, float> BasePurchasePriceByType;
    TMap<EVehicleType, float> BaseMaxConditionByType;
    TMap<EVehicleType, float> RepairCostMultiplierByType;
    TMap<EVehicleType, TSoftObjectPtr<UTexture2D>> ThumbnailByType;
    float VehicleSellRefundFraction = 0.5f;
    TMap<ETrailerType, float> TrailerPriceByType;
    TMap<EVehicleType, ETrailerType> TrailerTypeByVehicleType;
    float TrailerSellRefundFraction = 0.5f;

    // The first tier definition of Tier, or null.
    const FTruckYardTierDefinition* FindTier(ETruckYardTier Tier) const;
    // The type's repair multiplier, at least 0; 1 without an entry.
    float GetRepairCostMultiplier(EVehicleType Type) const;
    // 0 without an entry.
    float GetTrailerPrice(ETrailerType Type) const;
    // False when the vehicle type pulls no trailer.
    bool GetTrailerTypeForVehicle(EVehicleType VehicleType, ETrailerType& OutTrailerType) const;
    // The type's vehicle class, or null when none is set.
    UClass* GetVehicleClass(EVehicleType Type) const;

    static FText GetVehicleTypeDisplayName(EVehicleType Type);
    static FText GetVehicleTypeDescription(EVehicleType Type);
    static FText GetTrailerTypeDisplayName(ETrailerType Type);
    static FText GetExpenseTypeDisplayName(EExpenseType Type);
    static FText GetRevenueTypeDisplayName(ERevenueType Type);
    static bool IsElectricVehicleType(EVehicleType Type);

    // The class asset name of each type under "/Game/Blueprints/Vans/" (empty for the retired type).
    static FString GetVehicleClassAssetName(EVehicleType Type);
    // The class of every sold type, in table order: the type's own class when Finder gives a vehicle class
    // for its path, else the class it falls back to, which ends in the base class.
    static TArray<TPair<EVehicleType, UClass*>> ResolveVehicleClasses(const TFunction<UClass*(const FString&)>& Finder);
};

// The class default object of the type's vehicle class, or null.
const ASorvoVanPawn* LookupVehicleDefaultPawn(EVehicleType Type);
