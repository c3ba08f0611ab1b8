#pragma once
// The maths of a spline in its own space: cubic Hermite segments between points (keys 0, 1, 2 ...),
// automatic tangents, and an arc-length table for lookups by distance.
#include "Engine/Core/Array.h"
#include "Engine/Render/SplineTypes.h"

class FSplineCurves
{
public:
    TArray<FSplinePoint> Points;
    bool bClosedLoop = false;

    // Renumbers the keys, sets automatic tangents and rebuilds the length table. Call after any edit.
    void UpdateSpline();

    int32 NumPoints() const { return Points.Num(); }
    int32 NumSegments() const;
    // The last valid input key (the number of segments).
    float GetMaxInputKey() const { return float(NumSegments()); }

    FVector EvalPosition(float InputKey) const;
    // The derivative with respect to the input key (the tangent).
    FVector EvalDerivative(float InputKey) const;
    FRotator EvalPointRotation(float InputKey) const;
    FVector EvalScale(float InputKey) const;

    float GetSplineLength() const { return TotalLength; }
    float GetSegmentLength(int32 Segment) const;
    // Distance along the spline to the given point index (the whole length for the closing point of a loop).
    float GetDistanceAtPoint(int32 PointIndex) const;
    float GetInputKeyAtDistance(float Distance) const;
    float GetDistanceAtInputKey(float InputKey) const;
    float FindInputKeyClosestTo(const FVector& Position) const;

private:
    static constexpr int32 StepsPerSegment = 16;
    void SegmentAt(float InputKey, int32& OutSegment, double& OutT) const;
    double IntegrateSpeed(int32 Segment, double T0, double T1) const;
    FVector SegmentPosition(int32 Segment, double T) const;
    FVector SegmentDerivative(int32 Segment, double T) const;

    // Cumulative distance at each step of each segment: (StepsPerSegment + 1) entries per segment.
    TArray<double> DistanceTable;
    float TotalLength = 0.f;
};
