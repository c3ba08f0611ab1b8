/*
 * Declares a stateless set of static functions, so the tools need no instance and no order of
 * calls is imposed. Results come back through reference parameters or the return value, where
 * null, false, zero or an empty map means that nothing was made, read or changed.
 */
#pragma once
// Functions the level-building tools call to lay out the region tiles and their landscapes. In the game
// only the two catalogue readers do anything; the landscape and spline functions are inert.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/IntPoint.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Object/Object.h"

// Forward declarations are enough because these types appear only as pointers here, which spares
// every includer the landscape headers.
class AActor;
class ALandscape;
class ULandscapeSplineControlPoint;
class ULandscapeSplineSegment;
class UMaterialInterface;

class URegionEditorLibrary : public UObject
{
    KP_CLASS(URegionEditorLibrary, UObject)

public:
    // Appends each catalogue region on the grid, in catalogue order: its id, cell and map package.
    static void GetRegionGrid(TArray<FName>& RegionIds, TArray<FIntPoint>& GridCells, TArray<FString>& MapPackages);
    // Both corners are in cm relative to the tile's own origin, not world positions. With the
    // default settings a tile spans 119668 cm in X and 101899 cm in Y, and its origin is not its
    // centre.
    static void GetRegionTile(FVector2D& TileMin, FVector2D& TileMax, float& BoundaryTriggerDepth);

    // Returns null in the game, so check the result before passing it on to the height or spline
    // functions.
    static ALandscape* CreateFlatLandscape(UObject* WorldContextObject, FVector Location, FVector Scale,
                                           int32 ComponentsX, int32 ComponentsY, int32 QuadsPerComponent,
                                           UMaterialInterface* Material);
    static bool SetLandscapeHeights(ALandscape* Landscape, const TArray<float>& HeightsCm, int32 SizeX, int32 SizeY);
    // The four references are outputs that hold meaningful values only when the result is true.
    static bool GetLandscapeVertexGrid(ALandscape* Landscape, FVector& Origin, FVector2D& Spacing, int32& SizeX,
                                       int32& SizeY);
    static ULandscapeSplineControlPoint* AddSplineControlPoint(ALandscape* Landscape, FVector WorldLocation,
                                                               FRotator Rotation);
    static ULandscapeSplineSegment* AddSplineSegment(ULandscapeSplineControlPoint* Start, FName StartSocket,
                                                     ULandscapeSplineControlPoint* End, FName EndSocket,
                                                     ULandscapeSplineSegment* CopyFrom, float TangentScale);
    static void DeleteSplineControlPoint(ULandscapeSplineControlPoint* ControlPoint);
    static void DeleteSplineSegment(ULandscapeSplineSegment* Segment);
    static void UpdateAllSplines(ALandscape* Landscape);
    static void SetSplineSegmentTangents(ULandscapeSplineSegment* Segment, float StartTangent, float EndTangent);
    // Start, End and the socket and tangent parameters are outputs; in the game they come back as
    // null, None and 0 whatever the segment is.
    static void GetSplineSegmentEnds(ULandscapeSplineSegment* Segment, ULandscapeSplineControlPoint*& Start,
                                     FName& StartSocket, float& StartTangent, ULandscapeSplineControlPoint*& End,
                                     FName& EndSocket, float& EndTangent);
    static TMap<FString, FString> ExportSplineSettings(UObject* PointOrSegment);
    // Returns 0 in the game, even for a map that ExportSplineSettings produced.
    static int32 ImportSplineSettings(UObject* PointOrSegment, const TMap<FString, FString>& Settings);
};
