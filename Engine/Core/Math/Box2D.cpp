/*
 * Grows, intersects, moves and measures axis-aligned 2D rectangles. Adding a rectangle adds its
 * two corners through the point operator, which also turns an empty rectangle into a valid one.
 * Overlap checks bIsValid itself, whereas Intersect and the closest-point and distance methods use
 * the corners unchecked.
 */
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/MathUtility.h"

FBox2D::FBox2D(const FVector2D& A, const FVector2D& B)
    : Min(FMath::Min(A.X, B.X), FMath::Min(A.Y, B.Y)), Max(FMath::Max(A.X, B.X), FMath::Max(A.Y, B.Y)), bIsValid(true)
{
}

FBox2D& FBox2D::operator+=(const FVector2D& Point)
{
    if (bIsValid)
    {
        Min = FVector2D(FMath::Min(Min.X, Point.X), FMath::Min(Min.Y, Point.Y));
        Max = FVector2D(FMath::Max(Max.X, Point.X), FMath::Max(Max.Y, Point.Y));
    }
    else
    {
        Min = Max = Point;
        bIsValid = true;
    }
    return *this;
}

FBox2D& FBox2D::operator+=(const FBox2D& Other)
{
    if (!Other.bIsValid)
    {
        return *this;
    }
    if (!bIsValid)
    {
        // The assignment copies bIsValid along with the corners.
        return *this = Other;
    }
    *this += Other.Min;
    *this += Other.Max;
    return *this;
}

bool FBox2D::Intersect(const FBox2D& O) const
{
    return Min.X <= O.Max.X && O.Min.X <= Max.X && Min.Y <= O.Max.Y && O.Min.Y <= Max.Y;
}

FBox2D FBox2D::Overlap(const FBox2D& O) const
{
    if (!bIsValid || !O.bIsValid || !Intersect(O))
    {
        return FBox2D();
    }
    // The larger minimum and smaller maximum bound the shared part: 0..4 and 3..9 give 3..4.
    return FBox2D(FVector2D(FMath::Max(Min.X, O.Min.X), FMath::Max(Min.Y, O.Min.Y)),
                  FVector2D(FMath::Min(Max.X, O.Max.X), FMath::Min(Max.Y, O.Max.Y)));
}

FVector2D FBox2D::GetClosestPointTo(const FVector2D& P) const
{
    // Each axis is clamped alone: with corners (0, 0) and (2, 2), point (5, -1) gives (2, 0). A
    // point already inside is returned unchanged, so its distance is zero.
    return FVector2D(FMath::Clamp(P.X, Min.X, Max.X), FMath::Clamp(P.Y, Min.Y, Max.Y));
}

double FBox2D::ComputeSquaredDistanceToPoint(const FVector2D& P) const
{
    return FVector2D::DistSquared(P, GetClosestPointTo(P));
}

FBox2D FBox2D::ExpandBy(double W) const
{
    // Copying keeps bIsValid; the two-corner constructor would mark an empty box valid.
    FBox2D Result(*this);
    Result.Min -= FVector2D(W, W);
    Result.Max += FVector2D(W, W);
    return Result;
}

FBox2D FBox2D::ShiftBy(const FVector2D& Offset) const
{
    FBox2D Result(*this);
    Result.Min += Offset;
    Result.Max += Offset;
    return Result;
}

FString FBox2D::ToString() const
{
    return FString::Printf("bIsValid=%s, Min=(%s), Max=(%s)", bIsValid ? "true" : "false", *Min.ToString(),
                           *Max.ToString());
}
