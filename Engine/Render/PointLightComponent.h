/*
 * Plain data for a point light's falloff and source shape. Each setter stores its value and does
 * nothing else, so calling it equals writing the field. By default the source has no size, with
 * radius, soft radius and length all 0.
 */
#pragma once
// A light shining in all directions from a point (or a small sphere / tube).
#include "Engine/Render/LocalLightComponent.h"

class UPointLightComponent : public ULocalLightComponent
{
    KP_CLASS(UPointLightComponent, ULocalLightComponent)

public:
    bool bUseInverseSquaredFalloff = true;
    float LightFalloffExponent = 8.f;
    float SourceRadius = 0.f;
    float SoftSourceRadius = 0.f;
    float SourceLength = 0.f;

    void SetSourceRadius(float Value) { SourceRadius = Value; }
    void SetSoftSourceRadius(float Value) { SoftSourceRadius = Value; }
    void SetSourceLength(float Value) { SourceLength = Value; }
    void SetLightFalloffExponent(float Value) { LightFalloffExponent = Value; }
    void SetUseInverseSquaredFalloff(bool bValue) { bUseInverseSquaredFalloff = bValue; }
};
