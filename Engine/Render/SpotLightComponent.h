#pragma once
// A point light limited to a cone along its forward axis, full inside the inner angle and fading out
// to the outer one (half angles in degrees).
#include "Engine/Render/PointLightComponent.h"

class USpotLightComponent : public UPointLightComponent
{
    KP_CLASS(USpotLightComponent, UPointLightComponent)

public:
    float InnerConeAngle = 0.f;
    float OuterConeAngle = 44.f;

    // Clamped to [0, 80] degrees.
    void SetInnerConeAngle(float NewInnerConeAngle) { InnerConeAngle = FMath::Clamp(NewInnerConeAngle, 0.f, 80.f); }
    // Clamped to [1, 80] degrees.
    void SetOuterConeAngle(float NewOuterConeAngle) { OuterConeAngle = FMath::Clamp(NewOuterConeAngle, 1.f, 80.f); }
    // The effective angles: the inner never exceeds the outer.
    float GetHalfConeAngle() const { return FMath::Clamp(OuterConeAngle, 1.f, 80.f); }
    float GetInnerHalfConeAngle() const { return FMath::Min(FMath::Clamp(InnerConeAngle, 0.f, 80.f), GetHalfConeAngle()); }
};
