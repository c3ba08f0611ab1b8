/*
 * Maps points and directions through scale, rotation and translation, and back again in the
 * reverse order. Products and relative transforms are worked out part by part, without matrices,
 * so the result is again one scale, one rotation and one translation. Each inverse that involves
 * scale goes through SafeScaleReciprocal.
 */
#include "Engine/Core/Math/Transform.h"

namespace {
// 1/S per axis, 0 where an axis has (nearly) no scale, so a flattened transform inverts without infinities.
FVector SafeScaleReciprocal(const FVector& S, double Tolerance = UE_SMALL_NUMBER)
{
    // A scale of (2, 0, 4) gives (0.5, 0, 0.25), so a flattened axis comes back as 0 after
    // inverting.
    return FVector(std::abs(S.X) <= Tolerance ? 0.0 : 1.0 / S.X, std::abs(S.Y) <= Tolerance ? 0.0 : 1.0 / S.Y,
                   std::abs(S.Z) <= Tolerance ? 0.0 : 1.0 / S.Z);
}
} // namespace

FVector FTransform::GetUnitAxis(int32 Axis) const
{
    // Any index other than 0 or 1 selects Z.
    return Rotation.RotateVector(Axis == 0 ? FVector(1, 0, 0) : (Axis == 1 ? FVector(0, 1, 0) : FVector(0, 0, 1)));
}

FVector FTransform::TransformPosition(const FVector& V) const
{
    return Rotation.RotateVector(Scale3D * V) + Translation;
}

FVector FTransform::TransformPositionNoScale(const FVector& V) const
{
    return Rotation.RotateVector(V) + Translation;
}

FVector FTransform::TransformVector(const FVector& V) const
{
    return Rotation.RotateVector(Scale3D * V);
}

FVector FTransform::TransformVectorNoScale(const FVector& V) const
{
    return Rotation.RotateVector(V);
}

FVector FTransform::InverseTransformPosition(const FVector& V) const
{
    // With scale 2, translation (10, 0, 0) and no rotation, (1, 0, 0) maps to (12, 0, 0), and here
    // (12 - 10) * 0.5 brings it back to 1.
    return Rotation.UnrotateVector(V - Translation) * SafeScaleReciprocal(Scale3D);
}

FVector FTransform::InverseTransformPositionNoScale(const FVector& V) const
{
    return Rotation.UnrotateVector(V - Translation);
}

FVector FTransform::InverseTransformVector(const FVector& V) const
{
    return Rotation.UnrotateVector(V) * SafeScaleReciprocal(Scale3D);
}

FVector FTransform::InverseTransformVectorNoScale(const FVector& V) const
{
    return Rotation.UnrotateVector(V);
}

FTransform FTransform::Inverse() const
{
    const FQuat InvRotation = Rotation.Inverse();
    const FVector InvScale = SafeScaleReciprocal(Scale3D);
    // The inverse also scales and rotates before it translates, so the offset has to go through
    // both first. In the example above it is -5, and 12 * 0.5 - 5 = 1.
    const FVector InvTranslation = InvRotation.RotateVector(InvScale * -Translation);
    return FTransform(InvRotation, InvTranslation, InvScale);
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
    const FVector InvScale = SafeScaleReciprocal(Other.Scale3D);
    const FQuat InvRotation = Other.Rotation.Inverse();
    FTransform Result;
    Result.Scale3D = Scale3D * InvScale;
    Result.Rotation = (InvRotation * Rotation).GetNormalized();
    // Undoes the steps of operator* in reverse, so the scale is divided out after unrotating.
    Result.Translation = InvRotation.RotateVector(Translation - Other.Translation) * InvScale;
    return Result;
}

FTransform FTransform::operator*(const FTransform& Other) const
{
    // This transform first, then Other: a child's relative transform times its parent's world transform.
    FTransform Result;
    // Quaternion products apply the right-hand side first, hence the swapped order.
    Result.Rotation = Other.Rotation * Rotation;
    Result.Scale3D = Scale3D * Other.Scale3D;
    // This translation is a point in Other's space: (1, 0, 0) under a parent at (10, 0, 0) with
    // scale 2 ends at (12, 0, 0).
    Result.Translation = Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation;
    return Result;
}

bool FTransform::Equals(const FTransform& Other, double Tolerance) const
{
    // One Tolerance serves quaternion components, distances and scale factors alike.
    return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
           Scale3D.Equals(Other.Scale3D, Tolerance);
}

bool FTransform::EqualsNoScale(const FTransform& Other, double Tolerance) const
{
    return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance);
}

FString FTransform::ToString() const
{
    const FRotator R = Rotator();
    return FString::Printf("%f,%f,%f|%f,%f,%f|%f,%f,%f", Translation.X, Translation.Y, Translation.Z, R.Pitch, R.Yaw,
                           R.Roll, Scale3D.X, Scale3D.Y, Scale3D.Z);
}
