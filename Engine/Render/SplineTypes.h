/*
 * A point's type decides how FSplineCurves shapes the segment that leaves it and whether its
 * tangents are computed or kept.
 */
#pragma once
// The point record and enums a spline is built from.
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"

namespace ESplinePointType
{
enum Type : uint8
{
    Linear,
    Curve,
    Constant,
    // FSplineCurves gives this the same automatic tangents and cubic as Curve.
    CurveClamped,
    CurveCustomTangent
};
}

namespace ESplineCoordinateSpace
{
enum Type : uint8
{
    Local,
    World
};
}

struct FSplinePoint
{
    // UpdateSpline replaces this with the point's index.
    float InputKey = 0.f;
    FVector Position = FVector::ZeroVector;
    // Shapes the segment that ends here; LeaveTangent shapes the one that starts here.
    FVector ArriveTangent = FVector::ZeroVector;
    FVector LeaveTangent = FVector::ZeroVector;
    FRotator Rotation = FRotator::ZeroRotator;
    FVector Scale = FVector::OneVector;
    ESplinePointType::Type Type = ESplinePointType::Curve;

    FSplinePoint() = default;
    FSplinePoint(float InInputKey, const FVector& InPosition, ESplinePointType::Type InType = ESplinePointType::Curve)
        : InputKey(InInputKey), Position(InPosition), Type(InType)
    {
    }
    // Defaults to custom tangents, since with another type UpdateSpline would overwrite the two
    // passed in.
    FSplinePoint(float InInputKey, const FVector& InPosition, const FVector& InArriveTangent, const FVector& InLeaveTangent,
                 const FRotator& InRotation = FRotator::ZeroRotator, const FVector& InScale = FVector::OneVector,
                 ESplinePointType::Type InType = ESplinePointType::CurveCustomTangent)
        : InputKey(InInputKey), Position(InPosition), ArriveTangent(InArriveTangent), LeaveTangent(InLeaveTangent),
          Rotation(InRotation), Scale(InScale), Type(InType)
    {
    }
};
