/*
 * Builds, grows, tests and transforms axis-aligned 3D boxes stored as a lowest and a highest
 * corner. All growth goes through the two += operators; the array constructor and both transforms
 * start from an empty box and add points one at a time. Overlap and the transforms test IsValid
 * first. The containment, intersection and distance queries read the corners as they are, so check
 * IsValid before relying on their answers.
 */
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/Transform.h"

FBox::FBox(const FVector& A, const FVector& B) : Min(A.ComponentMin(B)), Max(A.ComponentMax(B)), IsValid(true)
{
}

FBox::FBox(const TArray<FVector>& Points)
{
    // An empty array adds nothing, so the box stays empty.
    for (const FVector& P : Points)
    {
        *this += P;
    }
}

FBox& FBox::operator+=(const FVector& Point)
{
    if (IsValid)
    {
        Min = Min.ComponentMin(Point);
        Max = Max.ComponentMax(Point);
    }
    else
    {
        // An empty box's corners bound nothing, so they are replaced, not merged.
        Min = Max = Point;
        IsValid = true;
    }
    return *this;
}

FBox& FBox::operator+=(const FBox& Other)
{
    // Merging an empty box would take in its meaningless corners as if they were real points.
    if (!Other.IsValid)
    {
        return *this;
    }
    if (IsValid)
    {
        Min = Min.ComponentMin(Other.Min);
        Max = Max.ComponentMax(Other.Max);
    }
    else
    {
        *this = Other;
    }
    return *this;
}

double FBox::GetVolume() const
{
    const FVector S = GetSize();
    return S.X * S.Y * S.Z;
}

bool FBox::IsInside(const FVector& P) const
{
    return P.X > Min.X && P.X < Max.X && P.Y > Min.Y && P.Y < Max.Y && P.Z > Min.Z && P.Z < Max.Z;
}

bool FBox::IsInsideOrOn(const FVector& P) const
{
    return P.X >= Min.X && P.X <= Max.X && P.Y >= Min.Y && P.Y <= Max.Y && P.Z >= Min.Z && P.Z <= Max.Z;
}

bool FBox::IsInside(const FBox& Other) const
{
    // Two corners suffice, since the rest of Other lies between them on each axis. The test is
    // strict, so a box is not inside itself.
    return IsInside(Other.Min) && IsInside(Other.Max);
}

bool FBox::IsInsideXY(const FVector& P) const
{
    return P.X > Min.X && P.X < Max.X && P.Y > Min.Y && P.Y < Max.Y;
}

bool FBox::Intersect(const FBox& Other) const
{
    return IntersectXY(Other) && Min.Z <= Other.Max.Z && Other.Min.Z <= Max.Z;
}

bool FBox::IntersectXY(const FBox& Other) const
{
    return Min.X <= Other.Max.X && Other.Min.X <= Max.X && Min.Y <= Other.Max.Y && Other.Min.Y <= Max.Y;
}

FBox FBox::Overlap(const FBox& Other) const
{
    if (!IsValid || !Other.IsValid || !Intersect(Other))
    {
        return FBox();
    }
    // X ranges 0..4 and 3..9 share 3..4. Boxes that only touch give a valid box of zero thickness.
    return FBox(Min.ComponentMax(Other.Min), Max.ComponentMin(Other.Max));
}

FVector FBox::GetClosestPointTo(const FVector& P) const
{
    return P.BoundToBox(Min, Max);
}

double FBox::ComputeSquaredDistanceToPoint(const FVector& P) const
{
    return FVector::DistSquared(P, GetClosestPointTo(P));
}

FBox FBox::TransformBy(const FTransform& T) const
{
    if (!IsValid)
    {
        return FBox();
    }
    FBox Result;
    // Each bit of Corner picks Min or Max on one axis: 5 (binary 101) gives Max.X, Min.Y, Max.Z.
    // All eight are needed because a rotation can make any corner the outermost.
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        const FVector P((Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z);
        Result += T.TransformPosition(P);
    }
    return Result;
}

FBox FBox::InverseTransformBy(const FTransform& T) const
{
    if (!IsValid)
    {
        return FBox();
    }
    FBox Result;
    for (int32 Corner = 0; Corner < 8; ++Corner)
    {
        const FVector P((Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z);
        Result += T.InverseTransformPosition(P);
    }
    return Result;
}

FString FBox::ToString() const
{
    return FString::Printf("IsValid=%s, Min=(%s), Max=(%s)", IsValid ? "true" : "false", *Min.ToString(),
                           *Max.ToString());
}
