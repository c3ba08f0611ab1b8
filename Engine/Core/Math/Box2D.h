#pragma once
// FBox2D: an axis-aligned rectangle. A default box is empty (bIsValid false) until a point or box is added.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/String.h"

struct FBox2D
{
    FVector2D Min;
    FVector2D Max;
    bool bIsValid = false;

    constexpr FBox2D() = default;
    constexpr explicit FBox2D(EForceInit) {}
    // The box spanning the two corners (in any order).
    FBox2D(const FVector2D& A, const FVector2D& B);

    FBox2D& operator+=(const FVector2D& Point);
    FBox2D& operator+=(const FBox2D& Other);
    FBox2D operator+(const FVector2D& Point) const { return FBox2D(*this) += Point; }
    FBox2D operator+(const FBox2D& Other) const { return FBox2D(*this) += Other; }
    bool operator==(const FBox2D& O) const { return Min == O.Min && Max == O.Max && bIsValid == O.bIsValid; }
    bool operator!=(const FBox2D& O) const { return !(*this == O); }

    FVector2D GetCenter() const { return (Min + Max) * 0.5; }
    FVector2D GetExtent() const { return (Max - Min) * 0.5; }
    FVector2D GetSize() const { return Max - Min; }
    double GetArea() const { return (Max.X - Min.X) * (Max.Y - Min.Y); }
    // Strictly inside.
    bool IsInside(const FVector2D& P) const { return P.X > Min.X && P.X < Max.X && P.Y > Min.Y && P.Y < Max.Y; }
    bool IsInsideOrOn(const FVector2D& P) const { return P.X >= Min.X && P.X <= Max.X && P.Y >= Min.Y && P.Y <= Max.Y; }
    bool IsInside(const FBox2D& O) const { return IsInside(O.Min) && IsInside(O.Max); }
    // Whether the boxes overlap or touch.
    bool Intersect(const FBox2D& O) const;
    // The shared part; an empty box when they do not intersect.
    FBox2D Overlap(const FBox2D& O) const;
    FVector2D GetClosestPointTo(const FVector2D& P) const;
    double ComputeSquaredDistanceToPoint(const FVector2D& P) const;
    FBox2D ExpandBy(double W) const;
    FBox2D ShiftBy(const FVector2D& Offset) const;
    FString ToString() const;
};
