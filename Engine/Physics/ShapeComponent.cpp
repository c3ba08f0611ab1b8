/*
 * Shared behaviour of the simple shapes: a default collision profile, and one path that rebuilds
 * physics state after a resize.
 */
#include "Engine/Physics/ShapeComponent.h"
#include "Engine/Physics/CollisionProfile.h"

KP_IMPLEMENT_CLASS(UShapeComponent)

UShapeComponent::UShapeComponent()
{
    SetCollisionProfileName(UCollisionProfile::OverlapAllDynamic_ProfileName, false);
}

void UShapeComponent::ShapeChanged(bool bUpdateOverlaps)
{
    RecreatePhysicsState(bUpdateOverlaps);
}
