#pragma once
// The catalogue of the town's regions: their maps and grid cells, fees and requirements, the feature tags
// they grant, their restoration projects and supply containers, the feature gates of vehicle and haulage
// destination types, and the geometry and streaming distances of the region grid.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Math/IntPoint.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Kelpmoor/Types/HaulageRecords.h"
#include "Kelpmoor/Types/RegionRecords.h"
#include "Kelpmoor/Types/VehicleType.h"

// The feature a vehicle type needs before it can be bought, a row of Content/Data/DT_VehicleFeatureGates.
struct FVehicleFeatureGate
{
    KP_STRUCT(FVehicleFeatureGate)

    EVehicleType Vehicle = EVehicleType::StarterCollectionTruck;
    FName Feature;
};

// The feature a haulage destination needs before it takes loads, a row of
// Content/Data/DT_DestinationFeatureGates.
struct FDestinationFeatureGate
{
    KP_STRUCT(FDestinationFeatureGate)

    EHaulageDestinationType Destination = EHaulageDestinationType::Port;
    FName Feature;
};

class URegionSettings : public UDeveloperSettings
{
    KP_CLASS(URegionSettings, UDeveloperSettings)

public:
    URegionSettings();

    FName GetCategoryName() const override { return FName("Game"); }

    // Catalogue order is the order of every listing and every first-match lookup.
    TArray<FRegionDefinition> Regions;
    TArray<FRegionFeature> Features;
    // When false, every feature gate passes.
    bool bEnforceFeatureGates = true;
    TMap<EVehicleType, FName> VehicleFeatureGates;
    TMap<EHaulageDestinationType, FName> DestinationFeatureGates;
    // Corners of one region tile relative to the tile's origin, cm.
    FVector2D RegionTileMin = FVector2D(-50434.0, -51484.0);
    FVector2D RegionTileMax = FVector2D(69234.0, 50415.0);
    float BoundaryTriggerDepth = 2000.f;
    float DespawnTriggerInset = 10000.f;
    float UnloadDistance = 12000.f;
    float NeighbourPreloadDistance = 25000.f;
    float NeighbourKeepMargin = 5000.f;
    float BlockingLoadDistance = 4000.f;
    // Money for travelling to another region from the Regions screen; 0 is free.
    float TravelFee = 0.f;

    const FRegionDefinition* FindRegion(FName RegionId) const;
    // A table row's check of a region reference: empty when the default catalogue has the region, else
    // "<Field>: no region is named "<id>"".
    static FString CheckRegionReference(const TCHAR* Field, FName RegionId);
    const FRegionFeature* FindFeature(FName Tag) const;
    const FRegionRestorationProject* FindProject(FName ProjectId, const FRegionDefinition** OutRegion = nullptr) const;
    // Null for None.
    const FRegionRestorationResource* FindResource(FName ResourceId,
                                                   const FRegionRestorationProject** OutProject = nullptr,
                                                   const FRegionDefinition** OutRegion = nullptr) const;
    // The first region whose map package is this level (ignoring case, play-in-editor prefix removed), or
    // whose package followed by "_LevelInstance" begins the name; null when none.
    const FRegionDefinition* FindRegionForMap(const FString& LevelName) const;
    // The first region on the grid at the cell.
    const FRegionDefinition* FindRegionAtCell(const FIntPoint& Cell) const;
    // The region in the next cell across the edge, or None.
    FName FindNeighbourRegion(FName RegionId, ERegionEdge Edge) const;
    // The feature's name, or the tag itself when no feature has it or its name is empty.
    FText GetFeatureDisplayName(FName Tag) const;
    // The demo configuration's map replaces its region's map (in memory only).
    void ApplyVerticalSliceOverrides();

    // The long package name of a region's map ("/Game/Levels/L_World"); empty when it is not set.
    static FString GetMapPackageName(const FRegionDefinition& Region);
};
