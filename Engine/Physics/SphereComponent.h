#pragma once
// A sphere of SphereRadius (scaled by the smallest axis of the component's scale).
#include "Engine/Physics/ShapeComponent.h"

class USphereComponent : public UShapeComponent
{
    KP_CLASS(USphereComponent, UShapeComponent)

public:
    float SphereRadius = 32.f;

    void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true);
    float GetUnscaledSphereRadius() const { return SphereRadius; }
    float GetScaledSphereRadius() const;
    float GetShapeScale() const;
    FCollisionShapeDesc GetCollisionShapeDesc() const override { return FCollisionShapeDesc::MakeSphere(SphereRadius); }
};
