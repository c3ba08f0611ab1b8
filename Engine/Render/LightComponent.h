#pragma once
// A direct light source (directional, point or spot): adds colour temperature and specular scale.
#include "Engine/Render/LightComponentBase.h"

class ULightComponent : public ULightComponentBase
{
    KP_CLASS(ULightComponent, ULightComponentBase)

public:
    bool bUseTemperature = false;
    float Temperature = 6500.f;
    float SpecularScale = 1.f;
    float ShadowBias = 0.5f;
    // Beyond this distance from the camera the light is not drawn (0: always), fading out over the last
    // MaxDistanceFadeRange of it.
    float MaxDrawDistance = 0.f;
    float MaxDistanceFadeRange = 0.f;

    void SetTemperature(float NewTemperature) { Temperature = NewTemperature; }
    void SetUseTemperature(bool bNewValue) { bUseTemperature = bNewValue; }
    void SetSpecularScale(float NewValue) { SpecularScale = NewValue; }
    // The share of the light drawn at Distance from the camera: 1 inside, fading to 0 at MaxDrawDistance.
    float GetDistanceFade(double Distance) const;
    // The direction the light shines (its forward axis).
    FVector GetDirection() const { return GetForwardVector(); }
};
