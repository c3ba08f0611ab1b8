#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Regions/RegionSettings.h"

KP_IMPLEMENT_CLASS(URegionStreamingSubsystem)

void URegionStreamingSubsystem::SetCurrentRegion(FName RegionId)
{
    CurrentRegionId = RegionId;
    bCurrentRegionSet = true;
    LoadedRegions.Add(RegionId);
    bCurrentBoundsValid = GetRegionBounds(RegionId, CurrentBounds);
}

bool URegionStreamingSubsystem::GetRegionBounds(FName RegionId, FBox2D& OutBounds) const
{
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    const FRegionDefinition* Region = Settings->FindRegion(RegionId);
    const FRegionDefinition* Current = bCurrentRegionSet ? Settings->FindRegion(CurrentRegionId) : nullptr;
    if (!Region || Region->GridCell.X < 0)
    {
        return false;
    }
    // The grid is anchored at the persistent level's region, at cell (0, 0) until that is known.
    const FIntPoint Origin = Current && Current->GridCell.X >= 0 ? Current->GridCell : FIntPoint(0, 0);
    const double W = Settings->RegionTileMax.X - Settings->RegionTileMin.X;
    const double H = Settings->RegionTileMax.Y - Settings->RegionTileMin.Y;
    // A grid step in X runs along world +Y, a step in Y along world -X.
    const double OffsetX = double(Origin.Y - Region->GridCell.Y) * W;
    const double OffsetY = double(Region->GridCell.X - Origin.X) * H;
    OutBounds = FBox2D(FVector2D(Settings->RegionTileMin.X + OffsetX, Settings->RegionTileMin.Y + OffsetY),
                       FVector2D(Settings->RegionTileMax.X + OffsetX, Settings->RegionTileMax.Y + OffsetY));
    return true;
}

FName URegionStreamingSubsystem::FindRegionAtLocation(const FVector& Location) const
{
    const FVector2D Point(Location.X, Location.Y);
    if (bCurrentRegionSet && bCurrentBoundsValid && CurrentBounds.IsInsideOrOn(Point))
    {
        return CurrentRegionId;
    }
    for (const FRegionDefinition& Region : GetDefault<URegionSettings>()->Regions)
    {
        FBox2D Bounds;
        if (GetRegionBounds(Region.RegionId, Bounds) && Bounds.IsInsideOrOn(Point))
        {
            return Region.RegionId;
        }
    }
    return NAME_None;
}

bool URegionStreamingSubsystem::IsRegionLoaded(FName RegionId) const
{
    return !RegionId.IsNone() && LoadedRegions.Contains(RegionId);
}

bool URegionStreamingSubsystem::RequestRegionLoad(FName RegionId, FString& OutReason)
{
    if (!bActive)
    {
        OutReason = TEXT("Region streaming is not active in this map.");
        return false;
    }
    const FRegionDefinition* Region = GetDefault<URegionSettings>()->FindRegion(RegionId);
    if (!Region || Region->GridCell.X < 0)
    {
        OutReason = TEXT("Unknown region.");
        return false;
    }
    OutReason.Empty();
    return IsRegionLoaded(RegionId);
}

void URegionStreamingSubsystem::DebugLogState() const
{
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    UE_LOG(LogKelpmoor, Display, TEXT("Region streaming: %s, current = %s"),
           bActive ? TEXT("active") : TEXT("inactive"), *CurrentRegionId.ToString());
    for (const FRegionDefinition& Region : Settings->Regions)
    {
        TArray<FString> Neighbours;
        for (ERegionEdge Edge : {ERegionEdge::North, ERegionEdge::East, ERegionEdge::South, ERegionEdge::West})
        {
            const FName Neighbour = Settings->FindNeighbourRegion(Region.RegionId, Edge);
            if (!Neighbour.IsNone())
            {
                Neighbours.Add(Neighbour.ToString());
            }
        }
        UE_LOG(LogKelpmoor, Display, TEXT("  %s (%d, %d)%s: %s"), *Region.RegionId.ToString(), Region.GridCell.X,
               Region.GridCell.Y, IsRegionLoaded(Region.RegionId) ? TEXT(" loaded") : TEXT(""),
               *FString::Join(Neighbours, TEXT(" ")));
    }
}
