#pragma once
// The production chain's whole data set: resources, sorting yields, item breakdowns, sites with their
// upgrades, recipes, buyer types, rebuild projects and the tuning numbers; with its lookups, amount texts
// and the consistency report.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Templates.h"
#include "Engine/Input/Key.h"
#include "Kelpmoor/Types/ProductionRecords.h"

// What the consistency report reads of the neighbouring catalogues.
struct FProductionDataNeighbours
{
    // Base values per tonne by commodity id; null reads as an empty map.
    const TMap<FName, float>* BaseValuesPerTon = nullptr;
    // The scrap item types (id and weight of one item), in catalogue order.
    TArray<TPair<FName, float>> ScrapItemTypes;
    TFunction<bool(FName)> HasFacility;
    TFunction<bool(FName)> HasRegion;
    TFunction<bool(FName)> HasProject;
};

class UProductionSettings : public UDeveloperSettings
{
    KP_CLASS(UProductionSettings, UDeveloperSettings)

public:
    UProductionSettings();

    TArray<FProductionResourceDef> Resources;
    TArray<FWasteSortingYield> SortingYields;
    TArray<FItemBreakdownDef> ItemBreakdowns;
    TArray<FProductionSiteDef> Sites;
    TArray<FProductionRecipe> Recipes;
    TArray<FProductionBuyerTypeDef> BuyerTypes;
    TArray<FRebuildProjectDef> RebuildProjects;
    float CourierSpeedCmS = 1000.f;
    float CourierRouteFactor = 1.4f;
    float CourierHandlingSeconds = 90.f;
    float CourierCallOutFee = 200.f;
    int32 MaxOpenOrders = 4;
    int32 NewOrdersPerDay = 2;
    float OrderValueAtStart = 3000.f;
    float OrderValueAtTop = 60000.f;
    int32 OrderValueTopLevel = 35;
    float MaxOrderShipments = 2.f;
    float OrderRunsPerDay = 6.f;
    float OrderComponentsPerDay = 20.f;
    float MinOrderPremium = 1.25f;
    float MaxOrderPremium = 1.6f;
    float OrderBonusFraction = 0.15f;
    int32 MinOrderDays = 2;
    int32 MaxOrderDays = 4;
    float ResidueFeePerTonne = 40.f;
    TArray<FName> ElectronicsRecoveryResources;
    float ContaminatedYieldMultiplier = 0.4f;
    float MinSortingSeconds = 20.f;
    float EXPPerValue = 0.05f;
    float ShipmentMaxWeightKg = 18000.f;
    // The player controller falls back to Q and F4 when these are not valid keys.
    FKey ToggleUnloadModeKey;
    FKey ProductionScreenKey;
    float SaveIntervalSeconds = 10.f;

    // Lookups: linear, first match; pointers point into the arrays above.
    const FProductionResourceDef* FindResource(FName ResourceId) const;
    const FItemBreakdownDef* FindBreakdown(FName ItemId) const;
    const FProductionBuyerTypeDef* FindBuyerType(FName BuyerId) const;
    const FProductionSiteDef* FindSite(FName SiteId) const;
    const FProductionRecipe* FindRecipe(FName RecipeId) const;
    const FRebuildProjectDef* FindRebuild(FName RebuildId) const;
    // The site's own row for the type, else the general row, else null.
    const FWasteSortingYield* FindSortingYield(FName SiteId, EWasteType WasteType) const;
    int32 CountRebuildProjects(FName RegionId) const;

    FText GetResourceName(FName ResourceId) const;
    // "2.5 Mechanical Parts", "250 kg Copper", "12.5 t Copper".
    FString FormatAmount(FName ResourceId, float Amount) const;
    // The texts of the entries above 0.0001, joined with ", ".
    FString FormatAmounts(const TArray<FProductionAmount>& Amounts) const;
    // Unknown resources weigh 1 kg a unit.
    float GetAmountsWeightKg(const TArray<FProductionAmount>& Amounts) const;
    // Value at base prices (market base values per tonne, else the resource's base value).
    float GetAmountsValue(const TArray<FProductionAmount>& Amounts) const;
    float GetAmountsValue(const TArray<FProductionAmount>& Amounts, const TMap<FName, float>* BaseValuesPerTon) const;

    // The consistency report of the built-in (or configured) data set against the game's catalogues.
    static TArray<FString> ValidateProductionData();
    // The same report of this object's data against the given neighbours.
    TArray<FString> ValidateData(const FProductionDataNeighbours& Neighbours) const;
    // The neighbours as the game's own catalogues give them.
    static FProductionDataNeighbours GetGameNeighbours();

    // The saved-state rules: unknown sites, jobs of sites not owned, orders of unknown resources.
    void CleanSavedState(FProductionSaveData& Data) const;
};
