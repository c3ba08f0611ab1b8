#pragma once
// FBox: an axis-aligned box. A default box is empty (IsValid false) until a point or box is added.
#include "Engine/Core/Array.h"
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/String.h"

struct FTransform;

struct FBox
{
    FVector Min;
    FVector Max;
    bool IsValid = false;

    constexpr FBox() = default;
    constexpr explicit FBox(EForceInit) {}
    // The box spanning the two corners (in any order).
    FBox(const FVector& A, const FVector& B);
    explicit FBox(const TArray<FVector>& Points);
    static FBox BuildAABB(const FVector& Origin, const FVector& Extent)
    {
        return FBox(Origin - Extent, Origin + Extent);
    }

    // Grows to hold the point or box; an empty box becomes exactly that point or box.
    FBox& operator+=(const FVector& Point);
    FBox& operator+=(const FBox& Other);
    FBox operator+(const FVector& Point) const { return FBox(*this) += Point; }
    FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }
    bool operator==(const FBox& O) const { return Min == O.Min && Max == O.Max && IsValid == O.IsValid; }
    bool operator!=(const FBox& O) const { return !(*this == O); }

    FVector GetCenter() const { return (Min + Max) * 0.5; }
    // Half the size.
    FVector GetExtent() const { return (Max - Min) * 0.5; }
    FVector GetSize() const { return Max - Min; }
    double GetVolume() const;
    void GetCenterAndExtents(FVector& Center, FVector& Extents) const
    {
        Center = GetCenter();
        Extents = GetExtent();
    }

    // Strictly inside (a point on a face is outside).
    bool IsInside(const FVector& P) const;
    bool IsInsideOrOn(const FVector& P) const;
    bool IsInside(const FBox& Other) const;
    bool IsInsideXY(const FVector& P) const;
    // Whether the boxes overlap or touch.
    bool Intersect(const FBox& Other) const;
    bool IntersectXY(const FBox& Other) const;
    // The shared part of the two boxes; an empty box when they do not intersect.
    FBox Overlap(const FBox& Other) const;
    FVector GetClosestPointTo(const FVector& P) const;
    double ComputeSquaredDistanceToPoint(const FVector& P) const;

    FBox ExpandBy(double W) const { return FBox(Min - FVector(W), Max + FVector(W), IsValid); }
    FBox ExpandBy(const FVector& V) const { return FBox(Min - V, Max + V, IsValid); }
    FBox ExpandBy(const FVector& Neg, const FVector& Pos) const { return FBox(Min - Neg, Max + Pos, IsValid); }
    FBox ShiftBy(const FVector& Offset) const { return FBox(Min + Offset, Max + Offset, IsValid); }
    FBox MoveTo(const FVector& Destination) const { return ShiftBy(Destination - GetCenter()); }
    // The box holding all eight transformed corners.
    FBox TransformBy(const FTransform& T) const;
    FBox InverseTransformBy(const FTransform& T) const;

    // "IsValid=true, Min=(X=.. Y=.. Z=..), Max=(X=.. Y=.. Z=..)"
    FString ToString() const;

private:
    FBox(const FVector& InMin, const FVector& InMax, bool bValid) : Min(InMin), Max(InMax), IsValid(bValid) {}
};
