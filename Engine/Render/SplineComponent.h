/*
 * Wraps an FSplineCurves in a component, adding conversion between local and world space to its
 * evaluation. Editing methods change the points and refresh the derived data; const queries read
 * both. To make many edits cheaply, pass false for bUpdateSpline on each and call UpdateSpline
 * once at the end, before querying.
 */
#pragma once
// A path through space: points with tangents (automatic or custom), optionally closed, evaluated as
// cubic Hermite segments with lookups by input key, by distance along the path and by nearest point.
// Positions and tangents are in the component's space (Local) or the world's (World).
#include "Engine/Physics/PrimitiveComponent.h"
#include "Engine/Render/SplineCurves.h"

class USplineComponent : public UPrimitiveComponent
{
    KP_CLASS(USplineComponent, UPrimitiveComponent)

public:
    // A new spline runs straight from the origin to (100, 0, 0).
    USplineComponent();

    // Points.
    void ClearSplinePoints(bool bUpdateSpline = true);
    // Appends after the last point.
    void AddSplinePoint(const FVector& Position, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);
    // Index is where the new point will sit; later points move back by one.
    void AddSplinePointAtIndex(const FVector& Position, int32 Index, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);
    // Point positions and tangents are taken as local.
    void AddPoint(const FSplinePoint& Point, bool bUpdateSpline = true);
    // Adds to the points already there, whereas SetSplinePoints replaces them.
    void AddPoints(const TArray<FSplinePoint>& Points, bool bUpdateSpline = true);
    // Takes positions only, so tangents, rotations and scales set on the old points are lost.
    void SetSplinePoints(const TArray<FVector>& Points, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);
    // Later points move down one index, so indices held by callers may go stale.
    void RemoveSplinePoint(int32 Index, bool bUpdateSpline = true);
    // Leaves the point's type and stored tangents as they are; automatic ones follow at the next
    // update.
    void SetLocationAtSplinePoint(int32 PointIndex, const FVector& InLocation, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);
    // Sets both tangents and makes the point's tangents custom.
    void SetTangentAtSplinePoint(int32 PointIndex, const FVector& InTangent, ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);
    // Different arrive and leave tangents allow a corner or a change of speed at the point.
    void SetTangentsAtSplinePoint(int32 PointIndex, const FVector& InArriveTangent, const FVector& InLeaveTangent,
                                  ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);
    void SetSplinePointType(int32 PointIndex, ESplinePointType::Type Type, bool bUpdateSpline = true);
    // Returns Constant when there is no such point.
    ESplinePointType::Type GetSplinePointType(int32 PointIndex) const;
    // The flag is stored at once; lengths and automatic tangents catch up with the update.
    void SetClosedLoop(bool bInClosedLoop, bool bUpdateSpline = true);
    bool IsClosedLoop() const { return SplineCurves.bClosedLoop; }
    // Renumbers keys, refreshes automatic tangents and the length table.
    void UpdateSpline();

    int32 GetNumberOfSplinePoints() const { return SplineCurves.NumPoints(); }
    int32 GetNumberOfSplineSegments() const { return SplineCurves.NumSegments(); }
    // PointIndex counts from 0. A bad index gives the component's origin in the requested space.
    FVector GetLocationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const;
    // Arrive is the tangent coming into the point, leave the one going out of it. Both are zero
    // for a bad index.
    FVector GetArriveTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const;
    FVector GetLeaveTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const;
    FVector GetTangentAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const
    {
        // The leave side stands for the point, which matters only where the two tangents differ.
        return GetLeaveTangentAtSplinePoint(PointIndex, CoordinateSpace);
    }
    // Distances are in the component's local units, as is the spline length: a component scale of
    // 2 does not double them.
    float GetDistanceAlongSplineAtSplinePoint(int32 PointIndex) const { return SplineCurves.GetDistanceAtPoint(PointIndex); }
    float GetSplineLength() const { return SplineCurves.GetSplineLength(); }

    // By input key (0 at the first point, 1 at the second ...).
    FVector GetLocationAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
    // Keeps the curve's magnitude; use the direction methods for a unit vector.
    FVector GetTangentAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
    FVector GetDirectionAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
    // X points along the curve, and Z stays as near to the point's up axis as that allows.
    FQuat GetQuaternionAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
    FRotator GetRotationAtSplineInputKey(float InKey, ESplineCoordinateSpace::Type CoordinateSpace) const;
    // Takes no coordinate space because it is the spline's own scale, without the component's.
    FVector GetScaleAtSplineInputKey(float InKey) const { return SplineCurves.EvalScale(InKey); }
    // This and the next method convert between the two ways of addressing the curve. Equal key
    // steps are generally not equal distances, since each segment spans one key whatever its
    // length.
    float GetDistanceAlongSplineAtSplineInputKey(float InKey) const { return SplineCurves.GetDistanceAtInputKey(InKey); }
    float GetInputKeyValueAtDistanceAlongSpline(float Distance) const { return SplineCurves.GetInputKeyAtDistance(Distance); }

    // By distance along the spline (clamped to its length).
    FVector GetLocationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
    FVector GetTangentAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
    // Suited to moving something at a steady pace, because distance rather than key is the
    // parameter.
    FVector GetDirectionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
    // Right, up and rotation at a distance all derive from the same quaternion, so they agree with
    // one another.
    FVector GetRightVectorAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
    FVector GetUpVectorAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
    FQuat GetQuaternionAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
    FRotator GetRotationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;
    FVector GetScaleAtDistanceAlongSpline(float Distance) const;
    // With bUseScale false the spline contributes a scale of one.
    FTransform GetTransformAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace, bool bUseScale = false) const;

    // Nearest point on the spline to a world location.
    float FindInputKeyClosestToWorldLocation(const FVector& WorldLocation) const;
    // The argument is in world space whatever CoordinateSpace says; that parameter selects only
    // the space of the result.
    FVector FindLocationClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace::Type CoordinateSpace) const;
    FVector FindDirectionClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace::Type CoordinateSpace) const;
    FRotator FindRotationClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace::Type CoordinateSpace) const;
    FVector FindTangentClosestToWorldLocation(const FVector& WorldLocation, ESplineCoordinateSpace::Type CoordinateSpace) const;

    // Holds points in local space. Code that edits them directly must call UpdateSpline
    // afterwards, as the methods above do by default.
    FSplineCurves SplineCurves;

private:
    // Positions and vectors need separate conversions because a translation must move a position
    // but not a tangent.
    FVector ToLocalPosition(const FVector& V, ESplineCoordinateSpace::Type Space) const;
    FVector ToLocalVector(const FVector& V, ESplineCoordinateSpace::Type Space) const;
    FVector FromLocalPosition(const FVector& V, ESplineCoordinateSpace::Type Space) const;
    FVector FromLocalVector(const FVector& V, ESplineCoordinateSpace::Type Space) const;
};
