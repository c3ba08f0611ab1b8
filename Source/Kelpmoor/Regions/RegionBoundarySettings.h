#pragma once
// The look of the town's outer edge and its closed roads: the bowl and distant scenery tiles beyond the loaded
// regions, the perimeter walls along edges that face a locked region or the world's end, the road blocker
// styles with their signs, and the crossings where blockers stand.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Math/IntPoint.h"
#include "Engine/Core/Math/Vector.h"
#include "Kelpmoor/Types/RegionRecords.h"

class UStaticMesh;

// The backdrop theme of a region, a row of Content/Data/DT_RegionBackdrops.
struct FRegionBackdropRow
{
    KP_STRUCT(FRegionBackdropRow)

    FName RegionId;
    FName ThemeId;
};

class URegionBoundarySettings : public UDeveloperSettings
{
    KP_CLASS(URegionBoundarySettings, UDeveloperSettings)

public:
    URegionBoundarySettings();

    FName GetCategoryName() const override { return FName("Game"); }

    bool bEnableBackdrop = true;
    TSoftObjectPtr<UStaticMesh> BowlMesh;
    float BowlOffsetZCm = -775.f;
    // Grid cells that get no tile (open sea).
    TArray<FIntPoint> OpenSeaCells;
    TArray<FRegionBackdropTheme> Themes;
    TMap<FName, FName> RegionThemes;
    // The theme of cells with no region.
    FName WorldEdgeTheme = FName(TEXT("Countryside"));
    bool bEnablePerimeter = true;
    float PerimeterModuleLengthCm = 2000.f;
    // Walls stand this far outside the edge and overrun its ends by it.
    float PerimeterOutsetCm = 150.f;
    float PerimeterZ = 40.f;
    TArray<FRegionBlockerStyle> BlockerStyles;
    FVector SignOffset = FVector(-400.0, -1020.0, 430.0);
    float HeadlineDistanceCm = 16000.f;
    float DetailDistanceCm = 5500.f;
    // Height of spawned crossing blockers.
    float RoadSurfaceZ = 25.f;
    bool bSpawnCrossings = true;
    TArray<FRegionBoundaryCrossing> Crossings;

    // "/Game/Environment/Boundaries/<Folder>/<Mesh>.<Mesh>".
    static TSoftObjectPtr<UStaticMesh> BoundaryMesh(const TCHAR* Folder, const TCHAR* Mesh);
    // The first style of that type; null when none.
    const FRegionBlockerStyle* FindBlockerStyle(ERegionBlockerType Type) const;
    // The first theme with that id; null when none.
    const FRegionBackdropTheme* FindTheme(FName ThemeId) const;
};
