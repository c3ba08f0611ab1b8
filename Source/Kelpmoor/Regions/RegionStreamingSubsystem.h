#pragma once
// Streams neighbouring regions of the persistent level in and out, and answers where a region lies.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/WorldSubsystem.h"

class URegionStreamingSubsystem : public UWorldSubsystem
{
    KP_CLASS(URegionStreamingSubsystem, UWorldSubsystem)

public:
    // The region of the persistent level, once set up.
    FName CurrentRegionId;
    bool bCurrentRegionSet = false;
    // A second region the streaming keeps in focus (the one the player is driving into).
    FName FocusRegionId;
    TSet<FName> LoadedRegions;

    // Sets the persistent level's region and caches its bounds.
    void SetCurrentRegion(FName RegionId);
    // The current region when inside its cached bounds, else the region whose grid cell holds the location.
    FName FindRegionAtLocation(const FVector& Location) const;
    // The region's horizontal bounds in world space.
    bool GetRegionBounds(FName RegionId, FBox2D& OutBounds) const;
    bool IsRegionLoaded(FName RegionId) const;
    // Asks for a neighbouring region to be streamed in; false with the reason when it cannot be.
    bool RequestRegionLoad(FName RegionId, FString& OutReason);
    // Logs the region grid: each catalogue region with its neighbours, and the regions streamed in.
    void DebugLogState() const;
    // Whether this world streams its neighbours (its persistent level is a region's map).
    bool bActive = false;

protected:
    FBox2D CurrentBounds;
    bool bCurrentBoundsValid = false;
};
