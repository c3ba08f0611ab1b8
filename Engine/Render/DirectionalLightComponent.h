#pragma once
// Sun or moon light: shines along its forward axis; as an atmosphere sun light it drives the sky.
#include "Engine/Render/LightComponent.h"

class UDirectionalLightComponent : public ULightComponent
{
    KP_CLASS(UDirectionalLightComponent, ULightComponent)

public:
    // Lux.
    UDirectionalLightComponent() { Intensity = 10.f; }

    bool bAtmosphereSunLight = false;
    // 0 for the sun, 1 for the moon.
    int32 AtmosphereSunLightIndex = 0;
    // With two lights marked for forward shading, the higher priority wins.
    int32 ForwardShadingPriority = 0;
    float LightSourceAngle = 0.5357f;
    float DynamicShadowDistanceMovableLight = 20000.f;
    int32 DynamicShadowCascades = 3;
    bool bCastCloudShadows = false;

    void SetAtmosphereSunLight(bool bNewValue) { bAtmosphereSunLight = bNewValue; }
    // Clamped to 0 or 1.
    void SetAtmosphereSunLightIndex(int32 NewValue) { AtmosphereSunLightIndex = FMath::Clamp(NewValue, 0, 1); }
    void SetForwardShadingPriority(int32 NewValue) { ForwardShadingPriority = NewValue; }
    void SetLightSourceAngle(float NewValue) { LightSourceAngle = NewValue; }
    void SetDynamicShadowDistanceMovableLight(float NewValue) { DynamicShadowDistanceMovableLight = NewValue; }
    void SetDynamicShadowCascades(int32 NewValue) { DynamicShadowCascades = NewValue; }
};
