#include "Kelpmoor/Regions/RegionStreamingSubsystem.h"

#include "Engine/Config/ConfigCache.h"
#include "Engine/Core/Math/MathUtility.h"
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
    const FIntPoint Origin = Current && Current->GridCell.X >= 0 ? Current->GridCell : Region->GridCell;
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
