/*
 * Keeps the capsule's half height at or above its radius, when sizes are set and again after
 * scaling.
 */
#include "Engine/Physics/CapsuleComponent.h"

KP_IMPLEMENT_CLASS(UCapsuleComponent)

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps)
{
    CapsuleRadius = FMath::Max(0.f, InRadius);
    // Compares with the radius already clamped above: radius 50 and half height 30 are stored as
    // 50 and 50.
    CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
    ShapeChanged(bUpdateOverlaps);
}

float UCapsuleComponent::GetScaledCapsuleRadius() const
{
    const FVector S = GetComponentScale().GetAbs();
    return CapsuleRadius * float(FMath::Min(S.X, S.Y));
}

float UCapsuleComponent::GetScaledCapsuleHalfHeight() const
{
    // Uneven scale can undo the stored order: radius 22 and half height 44 at scale (3, 3, 1)
    // become 66 and 44, so 66 is returned.
    return FMath::Max(GetScaledCapsuleRadius(), CapsuleHalfHeight * float(FMath::Abs(GetComponentScale().Z)));
}

void UCapsuleComponent::GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const
{
    OutRadius = GetScaledCapsuleRadius();
    OutHalfHeight = GetScaledCapsuleHalfHeight();
}
