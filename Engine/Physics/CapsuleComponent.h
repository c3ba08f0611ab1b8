#pragma once
// A capsule along Z: CapsuleRadius (scaled by the smaller of X and Y) and CapsuleHalfHeight to the cap
// tips (scaled by Z), never less than the radius.
#include "Engine/Physics/ShapeComponent.h"

class UCapsuleComponent : public UShapeComponent
{
    KP_CLASS(UCapsuleComponent, UShapeComponent)

public:
    float CapsuleHalfHeight = 44.f;
    float CapsuleRadius = 22.f;

    void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
    void SetCapsuleRadius(float Radius, bool bUpdateOverlaps = true) { SetCapsuleSize(Radius, CapsuleHalfHeight, bUpdateOverlaps); }
    void SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps = true) { SetCapsuleSize(CapsuleRadius, HalfHeight, bUpdateOverlaps); }
    float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
    float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
    float GetScaledCapsuleRadius() const;
    float GetScaledCapsuleHalfHeight() const;
    void GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const;
    FCollisionShapeDesc GetCollisionShapeDesc() const override
    {
        return FCollisionShapeDesc::MakeCapsule(CapsuleRadius, CapsuleHalfHeight);
    }
};
