#include "Kelpmoor/World/RoadNetworkSubsystem.h"

#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(URoadNetworkSubsystem)

URoadNetworkSubsystem* URoadNetworkSubsystem::Get(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<URoadNetworkSubsystem>() : nullptr;
}

void URoadNetworkSubsystem::EnsureBuilt()
{
    if (!bDirty)
    {
        return;
    }
    LaneDualCarriageway.SetNum(LanePolylines.Num());
    ExtraDualCarriageway.SetNum(ExtraPolylines.Num());
    bDirty = false;
    ++BuildCount;
}

void URoadNetworkSubsystem::GetRoadPolylines(TArray<TArray<FVector>>& OutPolylines, TArray<bool>& OutDualCarriageway) const
{
    OutPolylines = LanePolylines;
    OutPolylines.Append(ExtraPolylines);
    OutDualCarriageway.Reset();
    for (int32 Index = 0; Index < LanePolylines.Num(); ++Index)
    {
        OutDualCarriageway.Add(LaneDualCarriageway.IsValidIndex(Index) && LaneDualCarriageway[Index]);
    }
    for (int32 Index = 0; Index < ExtraPolylines.Num(); ++Index)
    {
        OutDualCarriageway.Add(ExtraDualCarriageway.IsValidIndex(Index) && ExtraDualCarriageway[Index]);
    }
}
