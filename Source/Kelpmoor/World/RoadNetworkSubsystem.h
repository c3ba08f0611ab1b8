#pragma once
// The town's road network: lane polylines built from the level's roads, rebuilt when marked dirty.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/WorldSubsystem.h"

class URoadNetworkSubsystem : public UWorldSubsystem
{
    KP_CLASS(URoadNetworkSubsystem, UWorldSubsystem)

public:
    static URoadNetworkSubsystem* Get(const UObject* WorldContext);

    // Changes with every rebuild.
    int32 BuildCount = 0;
    bool bDirty = true;
    TArray<TArray<FVector>> LanePolylines;
    TArray<TArray<FVector>> ExtraPolylines;
    TArray<bool> LaneDualCarriageway;
    TArray<bool> ExtraDualCarriageway;

    void MarkDirty() { bDirty = true; }
    // Rebuilds the lane graph when it is marked dirty.
    void EnsureBuilt();
    // Every lane polyline and then the extra ones, with one dual-carriageway flag each.
    void GetRoadPolylines(TArray<TArray<FVector>>& OutPolylines, TArray<bool>& OutDualCarriageway) const;
};
