#pragma once
// The production chain's designer tables (resources, yields, sites, recipes, buyers, rebuilds)
// and its saved state (owned sites, stock, jobs, shipments, orders, rebuilds, couriers).
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Object/Object.h"
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/CargoRecords.h"
#include "Kelpmoor/Types/WasteType.h"

KP_ENUM(EProductionResourceKind, uint8, Material, Component, Product)
KP_ENUM(EProductionSiteKind, uint8, Processing, Manufacturing)
KP_ENUM(EProductionJobKind, uint8, Sorting, Dismantling, Manufacturing)
KP_ENUM(ERebuildStage, uint8, Derelict, Supplying, Building, Complete)

// An amount of one resource, in the resource's own unit (kg for materials, pieces otherwise).
struct FProductionAmount
{
    KP_STRUCT(FProductionAmount)

    FName ResourceId;
    float Amount = 0.0f;
};

// One material, component or product.
struct FProductionResourceDef
{
    KP_STRUCT(FProductionResourceDef)

    FName Id;
    FText DisplayName;
    FText Description;
    EProductionResourceKind Kind = EProductionResourceKind::Material;
    float UnitWeightKg = 1.0f;
    FName MarketCommodityId;
    float BaseValue = 1.0f;
    float DirectSaleFraction = 1.0f;
    float HauledSaleFraction = 1.0f;
    FName BuyerId;
    FLinearColor Colour = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);

    // Most units one shipment of the given weight limit can hold.
    float GetMaxUnitsPerShipment(float ShipmentWeightLimitKg) const;
};

// What sorting one tonne of a waste type gives.
struct FWasteSortingYield
{
    KP_STRUCT(FWasteSortingYield)

    EWasteType WasteType = EWasteType::Recycling;
    TArray<FProductionAmount> OutputsPerTonne;
};

// What dismantling one bulky item gives.
struct FItemBreakdownDef
{
    KP_STRUCT(FItemBreakdownDef)

    FName ItemId;
    FText DisplayName;
    TArray<FProductionAmount> Outputs;
    float ResidueKg = 0.0f;
    float DismantleSeconds = 40.0f;
    float DepollutionSeconds = 0.0f;
    float DepollutionFee = 0.0f;
};

// One purchasable upgrade of a site; upgrades are bought in array order.
struct FProductionSiteUpgrade
{
    KP_STRUCT(FProductionSiteUpgrade)

    FText DisplayName;
    FText Description;
    float Cost = 0.0f;
    TArray<FProductionAmount> ResourceCost;
    int32 RequiredLevel = 1;
    float SpeedMultiplier = 1.0f;
    int32 ExtraLines = 0;
    float YieldBonus = 0.0f;
    float ExtraInputStorageKg = 0.0f;
    TArray<EWasteType> ExtraAcceptedWasteTypes;
    bool bRecoversElectronics = false;
};

// One production site the player can buy.
struct FProductionSiteDef
{
    KP_STRUCT(FProductionSiteDef)

    FName SiteId;
    FText DisplayName;
    FText Description;
    FText LocationText;
    EProductionSiteKind Kind = EProductionSiteKind::Processing;
    FLinearColor Colour = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
    float PurchaseCost = 0.0f;
    TArray<FProductionAmount> PurchaseResources;
    int32 RequiredLevel = 1;
    FName RequiredRegion;
    FName RequiredProject;
    TArray<FName> RequiredSites;
    TArray<FName> LinkedFacilityIds;
    TArray<EWasteType> AcceptedWasteTypes;
    TArray<FWasteSortingYield> SiteYields;
    TArray<FName> AutoSellResources;
    float FactoryRunningCostMultiplier = 1.0f;
    bool bDismantlesBulkyItems = false;
    float BatchKg = 500.0f;
    float BatchSeconds = 45.0f;
    float InputStorageKg = 8000.0f;
    int32 BaseLines = 1;
    TArray<FProductionSiteUpgrade> Upgrades;

    // Effects of the first Tier upgrades (Tier is clamped to the upgrades there are).
    float GetSpeedMultiplier(int32 Tier) const;
    int32 GetLineCount(int32 Tier) const;
    float GetYieldBonus(int32 Tier) const;
};

// One manufacturing recipe.
struct FProductionRecipe
{
    KP_STRUCT(FProductionRecipe)

    FName RecipeId;
    FName SiteId;
    FText DisplayName;
    TArray<FProductionAmount> Inputs;
    TArray<FProductionAmount> Outputs;
    float Seconds = 120.0f;
    float RunningCost = 0.0f;
    int32 RequiredSiteTier = 0;
};

// A kind of buyer of shipped goods.
struct FProductionBuyerTypeDef
{
    KP_STRUCT(FProductionBuyerTypeDef)

    FName BuyerId;
    FText DisplayName;
    TArray<FString> Customers;
};

// A derelict block that can be rebuilt with supplied goods and then pays rent.
struct FRebuildProjectDef
{
    KP_STRUCT(FRebuildProjectDef)

    FName RebuildId;
    FText DisplayName;
    FName RegionId;
    FText Description;
    TArray<FProductionAmount> Requirements;
    float BuildSeconds = 150.0f;
    float GrantMultiplier = 1.15f;
    float RentPerDay = 400.0f;
};

// An owned site (owning a site means having its entry).
struct FProductionSiteState
{
    KP_STRUCT(FProductionSiteState)

    FName SiteId;
    int32 UpgradeTier = 0;
    bool bProcessMode = true;
    TArray<FWasteCargoLoad> InputStock;
    TArray<FName> BulkyQueue;
    TArray<FName> RepeatRecipes;
};

// A running job on a production line.
struct FProductionJob
{
    KP_STRUCT(FProductionJob)

    int32 JobId = 0;
    FName SiteId;
    EProductionJobKind Kind = EProductionJobKind::Sorting;
    FName SourceId;
    FString Label;
    TArray<FProductionAmount> Outputs;
    float ResidueKg = 0.0f;
    float CompletionCost = 0.0f;
    float TotalSeconds = 1.0f;
    float RemainingSeconds = 1.0f;
    float DepollutionSeconds = 0.0f;
};

// Goods loaded at a dispatch bay, waiting to be hauled.
struct FProductionShipment
{
    KP_STRUCT(FProductionShipment)

    FName BayId;
    FName ResourceId;
    float Amount = 0.0f;
    float WeightKg = 0.0f;
};

// An open order of a buyer.
struct FProductionOrder
{
    KP_STRUCT(FProductionOrder)

    int32 OrderId = 0;
    FName BuyerId;
    FString CustomerName;
    FName ResourceId;
    float Amount = 0.0f;
    float Delivered = 0.0f;
    float PriceMultiplier = 1.0f;
    float BonusMoney = 0.0f;
    int32 LastDay = 0;
};

// Progress of one rebuild project; an entry exists once supplying has begun.
struct FRebuildState
{
    KP_STRUCT(FRebuildState)

    FName RebuildId;
    TArray<FProductionAmount> Delivered;
    float BuildSecondsLeft = -1.0f; // below 0: still being supplied
    bool bComplete = false;

    // The stage of a rebuild; no entry at all is Derelict.
    static ERebuildStage GetStage(const FRebuildState* State);
    // Share of the building done, 0 to 1, while building.
    float GetBuildProgress(float BuildSeconds) const;
};

// The buyer a courier run delivers to.
struct FShipmentBuyerInfo
{
    KP_STRUCT(FShipmentBuyerInfo)

    FString Name;
    TArray<FName> BuyerIds;
    float PriceMultiplier = 1.0f;
    FName RebuildId;
};

// An AI helper driving a loaded dispatch bay's goods to a buyer.
struct FProductionCourierRun
{
    KP_STRUCT(FProductionCourierRun)

    FName BayId;
    int32 HelperSlotId = -1;
    FString DriverName;
    FShipmentBuyerInfo Buyer;
    float TotalSeconds = 1.0f;
    float SecondsLeft = 1.0f;
    float Fee = 0.0f;
};

// All state of the production chain.
struct FProductionSaveData
{
    KP_STRUCT(FProductionSaveData)

    TArray<FProductionSiteState> Sites;
    TMap<FName, float> Inventory;
    TArray<FProductionJob> Jobs;
    int32 NextJobId = 1;
    TArray<FProductionShipment> Shipments;
    float LifetimeSalesValue = 0.0f;
    int32 LifetimeItemsDismantled = 0;
    TMap<FName, float> LifetimeProduced;
    TArray<FProductionOrder> Orders;
    int32 NextOrderId = 1;
    int32 OrdersDay = 0;
    int32 LifetimeOrdersFilled = 0;
    TArray<FRebuildState> Rebuilds;
    TArray<FProductionCourierRun> Couriers;
};
