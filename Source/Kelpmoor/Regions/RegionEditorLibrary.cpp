/*
 * Hands the region catalogue to the level-building tools as plain arrays and values, read from the
 * default URegionSettings. The landscape and spline functions ignore their arguments and return a
 * fixed "nothing done" result, so callers can link against them and must test what comes back.
 */
#include "Kelpmoor/Regions/RegionEditorLibrary.h"

#include "Kelpmoor/Regions/RegionSettings.h"

KP_IMPLEMENT_CLASS(URegionEditorLibrary)

void URegionEditorLibrary::GetRegionGrid(TArray<FName>& RegionIds, TArray<FIntPoint>& GridCells,
                                         TArray<FString>& MapPackages)
{
    for (const FRegionDefinition& Region : GetDefault<URegionSettings>()->Regions)
    {
        // A negative X marks a region that has no place on the grid, so it gets no entry in any of
        // the three arrays.
        if (Region.GridCell.X < 0)
        {
            continue;
        }
        // The arrays are parallel: index i describes one region in all three. They are appended to
        // and not cleared, so the caller should pass them in empty. A region without a map still
        // adds an empty package name, which keeps the indexes aligned.
        RegionIds.Add(Region.RegionId);
        GridCells.Add(Region.GridCell);
        MapPackages.Add(URegionSettings::GetMapPackageName(Region));
    }
}

void URegionEditorLibrary::GetRegionTile(FVector2D& TileMin, FVector2D& TileMax, float& BoundaryTriggerDepth)
{
    const URegionSettings* Settings = GetDefault<URegionSettings>();
    TileMin = Settings->RegionTileMin;
    TileMax = Settings->RegionTileMax;
    BoundaryTriggerDepth = Settings->BoundaryTriggerDepth;
}

// The landscape and spline tools belong to the level-building tools; in the game they do nothing.

ALandscape* URegionEditorLibrary::CreateFlatLandscape(UObject*, FVector, FVector, int32, int32, int32,
                                                      UMaterialInterface*)
{
    return nullptr;
}

bool URegionEditorLibrary::SetLandscapeHeights(ALandscape*, const TArray<float>&, int32, int32)
{
    return false;
}

bool URegionEditorLibrary::GetLandscapeVertexGrid(ALandscape*, FVector&, FVector2D&, int32&, int32&)
{
    // The reference parameters keep the caller's values; only the false result tells that no grid
    // was read.
    return false;
}

ULandscapeSplineControlPoint* URegionEditorLibrary::AddSplineControlPoint(ALandscape*, FVector, FRotator)
{
    return nullptr;
}

ULandscapeSplineSegment* URegionEditorLibrary::AddSplineSegment(ULandscapeSplineControlPoint*, FName,
                                                                ULandscapeSplineControlPoint*, FName,
                                                                ULandscapeSplineSegment*, float)
{
    return nullptr;
}

void URegionEditorLibrary::DeleteSplineControlPoint(ULandscapeSplineControlPoint*)
{
}

void URegionEditorLibrary::DeleteSplineSegment(ULandscapeSplineSegment*)
{
}

void URegionEditorLibrary::UpdateAllSplines(ALandscape*)
{
}

void URegionEditorLibrary::SetSplineSegmentTangents(ULandscapeSplineSegment*, float, float)
{
}

void URegionEditorLibrary::GetSplineSegmentEnds(ULandscapeSplineSegment*, ULandscapeSplineControlPoint*& Start,
                                                FName& StartSocket, float& StartTangent,
                                                ULandscapeSplineControlPoint*& End, FName& EndSocket, float& EndTangent)
{
    // Every output is overwritten, so a caller never reads uninitialised variables after this
    // call, which has no return value to test.
    Start = nullptr;
    StartSocket = NAME_None;
    StartTangent = 0.f;
    End = nullptr;
    EndSocket = NAME_None;
    EndTangent = 0.f;
}

TMap<FString, FString> URegionEditorLibrary::ExportSplineSettings(UObject*)
{
    return TMap<FString, FString>();
}

int32 URegionEditorLibrary::ImportSplineSettings(UObject*, const TMap<FString, FString>&)
{
    return 0;
}
