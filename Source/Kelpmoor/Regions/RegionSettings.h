#pragma once
// The catalogue of the town's regions and the size of one region tile.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Kelpmoor/Types/RegionRecords.h"

class URegionSettings : public UDeveloperSettings
{
    KP_CLASS(URegionSettings, UDeveloperSettings)

public:
    TArray<FRegionDefinition> Regions;
    // When false, every feature gate passes.
    bool bEnforceFeatureGates = true;
    // Corners of one region tile relative to the tile's origin, cm.
    FVector2D RegionTileMin = FVector2D(-50434.0, -51484.0);
    FVector2D RegionTileMax = FVector2D(69234.0, 50415.0);

    // The first region whose map asset is named MapName (or MapName + "_LevelInstance"); null when none.
    const FRegionDefinition* FindRegionForMap(const FString& MapName) const;
    const FRegionDefinition* FindRegion(FName RegionId) const;
};
