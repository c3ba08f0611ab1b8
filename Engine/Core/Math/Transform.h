/*
 * Keeps a placement as separate rotation, translation and scale, and carries points, directions
 * and rotations between a local space and the space around it. The Transform methods go outwards
 * and the InverseTransform methods come back; the Position forms include the translation and the
 * Vector forms leave it out. Products chain placements from the innermost outwards.
 */
#pragma once
// FTransform: scale, then rotation, then translation. A * B applies A first, then B.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/String.h"

struct FTransform
{
    static const FTransform Identity;

    // The member initialisers below make a default transform the identity, and SetIdentity and
    // Identity both rely on that.
    constexpr FTransform() = default;
    explicit FTransform(const FVector& InTranslation) : Translation(InTranslation) {}
    explicit FTransform(const FQuat& InRotation) : Rotation(InRotation) {}
    // Goes through FQuat's conversion, so the angles are not kept; Rotator() works out an
    // equivalent set, which may differ from the one passed in.
    explicit FTransform(const FRotator& InRotation) : Rotation(InRotation) {}
    FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
    {
    }
    FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
        : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
    {
    }

    // The getters return references to the live members, so a held reference sees later changes.
    const FVector& GetLocation() const { return Translation; }
    const FVector& GetTranslation() const { return Translation; }
    void SetLocation(const FVector& V) { Translation = V; }
    void SetTranslation(const FVector& V) { Translation = V; }
    void AddToTranslation(const FVector& V) { Translation += V; }
    const FQuat& GetRotation() const { return Rotation; }
    // Stored without normalising. The rotating and inverting methods assume unit length, so pass a
    // unit quaternion.
    void SetRotation(const FQuat& Q) { Rotation = Q; }
    FRotator Rotator() const { return Rotation.Rotator(); }
    const FVector& GetScale3D() const { return Scale3D; }
    void SetScale3D(const FVector& S) { Scale3D = S; }
    void SetComponents(const FQuat& R, const FVector& T, const FVector& S)
    {
        Rotation = R;
        Translation = T;
        Scale3D = S;
    }
    void SetIdentity() { *this = FTransform(); }
    // The rotated (unscaled) unit axis: 0 = X, 1 = Y, 2 = Z.
    FVector GetUnitAxis(int32 Axis) const;

    FVector TransformPosition(const FVector& V) const;
    // The NoScale forms skip Scale3D, so distances are preserved.
    FVector TransformPositionNoScale(const FVector& V) const;
    FVector TransformVector(const FVector& V) const;
    FVector TransformVectorNoScale(const FVector& V) const;
    // Scale plays no part here, not even a negative one that mirrors.
    FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
    FVector InverseTransformPosition(const FVector& V) const;
    FVector InverseTransformPositionNoScale(const FVector& V) const;
    FVector InverseTransformVector(const FVector& V) const;
    FVector InverseTransformVectorNoScale(const FVector& V) const;
    FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

    // Exact for uniform scale; with non-uniform scale and rotation, as close as scale-rotate-translate allows.
    FTransform Inverse() const;
    // This transform expressed relative to Other: GetRelativeTransform(Other) * Other == *this.
    FTransform GetRelativeTransform(const FTransform& Other) const;
    FTransform operator*(const FTransform& Other) const;
    // Other is applied after the current transform, as a parent would be.
    FTransform& operator*=(const FTransform& Other) { return *this = *this * Other; }
    bool Equals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
    bool EqualsNoScale(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const;

    // "X,Y,Z|P,Y,R|SX,SY,SZ"
    FString ToString() const;

private:
    // The defaults have to stay neutral, as the constructors that take a single part leave the
    // other two to them.
    FQuat Rotation = FQuat::Identity;
    FVector Translation = FVector::ZeroVector;
    FVector Scale3D = FVector::OneVector;
};

// Defined after the struct because a constexpr object needs its type to be complete.
inline constexpr FTransform FTransform::Identity{};
