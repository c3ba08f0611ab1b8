/*
 * Keeps a sphere's radius non-negative and rebuilds its body from the new value, so the radius
 * must be stored before ShapeChanged runs.
 */
#include "Engine/Physics/SphereComponent.h"

KP_BEGIN_CLASS(USphereComponent)
KP_PROPERTY(SphereRadius, Editable)
KP_END_CLASS()

void USphereComponent::SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps)
{
    SphereRadius = FMath::Max(0.f, InSphereRadius);
    ShapeChanged(bUpdateOverlaps);
}

float USphereComponent::GetShapeScale() const
{
    // A scale of (2, -3, 1) gives 1, so a radius of 32 stays 32.
    return float(GetComponentScale().GetAbs().GetMin());
}

float USphereComponent::GetScaledSphereRadius() const
{
    return SphereRadius * GetShapeScale();
}
