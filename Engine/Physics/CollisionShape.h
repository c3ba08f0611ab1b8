/*
 * Describes a query shape as a kind plus one vector whose meaning depends on that kind. The Make
 * functions tidy their input on the way in, and the getters for a particular kind return zero when
 * the shape is of another. The fields are public, so a shape filled in by hand skips the clamping.
 */
#pragma once
// The shape of a sweep or overlap query: a line (nothing), a sphere, a box or a capsule (along Z).
#include "Engine/Core/Math/Vector.h"

namespace ECollisionShape
{
enum Type : uint8
{
    Line,
    Box,
    Sphere,
    Capsule
};
}

struct FCollisionShape
{
    ECollisionShape::Type ShapeType = ECollisionShape::Line;
    // Box: half extents; sphere: X = radius; capsule: X = radius, Y = half height (to the cap tips).
    FVector Data = FVector::ZeroVector;

    static FCollisionShape MakeSphere(float Radius)
    {
        FCollisionShape S;
        S.ShapeType = ECollisionShape::Sphere;
        S.Data = FVector(FMath::Max(0.f, Radius), 0, 0);
        return S;
    }
    static FCollisionShape MakeBox(const FVector& HalfExtent)
    {
        FCollisionShape S;
        S.ShapeType = ECollisionShape::Box;
        S.Data = HalfExtent.GetAbs();
        return S;
    }
    static FCollisionShape MakeCapsule(float Radius, float HalfHeight)
    {
        FCollisionShape S;
        S.ShapeType = ECollisionShape::Capsule;
        // Radius 30 with half height 10 is stored as (30, 30, 0), a capsule with no straight part.
        S.Data = FVector(FMath::Max(0.f, Radius), FMath::Max(Radius, HalfHeight), 0);
        return S;
    }
    // Takes the layout that GetExtent returns, with the half height in Z, and not that of Data,
    // which holds it in Y.
    static FCollisionShape MakeCapsule(const FVector& Extent) { return MakeCapsule(float(Extent.X), float(Extent.Z)); }

    bool IsLine() const { return ShapeType == ECollisionShape::Line; }
    bool IsBox() const { return ShapeType == ECollisionShape::Box; }
    bool IsSphere() const { return ShapeType == ECollisionShape::Sphere; }
    bool IsCapsule() const { return ShapeType == ECollisionShape::Capsule; }
    // A shape this small is traced as a line.
    bool IsNearlyZero() const
    {
        switch (ShapeType)
        {
        // The largest half extent decides, so a flat box such as (50, 50, 0) is still handled as a
        // box.
        case ECollisionShape::Box: return Data.GetMax() <= UE_KINDA_SMALL_NUMBER;
        // For a capsule the radius alone decides; its height plays no part.
        case ECollisionShape::Sphere:
        case ECollisionShape::Capsule: return Data.X <= UE_KINDA_SMALL_NUMBER;
        default: return true;
        }
    }
    // Half extents of the upright box around the shape. A capsule of radius 20 and half height 50
    // gives (20, 20, 50).
    FVector GetExtent() const
    {
        switch (ShapeType)
        {
        case ECollisionShape::Box: return Data;
        case ECollisionShape::Sphere: return FVector(Data.X);
        case ECollisionShape::Capsule: return FVector(Data.X, Data.X, Data.Y);
        default: return FVector::ZeroVector;
        }
    }
    FVector GetBox() const { return IsBox() ? Data : FVector::ZeroVector; }
    float GetSphereRadius() const { return IsSphere() ? float(Data.X) : 0.f; }
    float GetCapsuleRadius() const { return IsCapsule() ? float(Data.X) : 0.f; }
    float GetCapsuleHalfHeight() const { return IsCapsule() ? float(Data.Y) : 0.f; }
    // Distance from the centre to the centre of a cap: radius 20 and half height 50 leave 30.
    float GetCapsuleAxisHalfLength() const { return IsCapsule() ? float(Data.Y - Data.X) : 0.f; }
};
