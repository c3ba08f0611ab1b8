#pragma once
// A light at a place with a reach: intensity units and attenuation radius.
#include "Engine/Render/LightComponent.h"

enum class ELightUnits : uint8
{
    Unitless,
    Candelas,
    Lumens,
    EV,
    Nits
};

class ULocalLightComponent : public ULightComponent
{
    KP_CLASS(ULocalLightComponent, ULightComponent)

public:
    ULocalLightComponent() { Intensity = 8.f; }

    ELightUnits IntensityUnits = ELightUnits::Candelas;
    float AttenuationRadius = 1000.f;

    void SetIntensityUnits(ELightUnits NewUnits) { IntensityUnits = NewUnits; }
    // Never negative.
    void SetAttenuationRadius(float NewRadius) { AttenuationRadius = FMath::Max(NewRadius, 0.f); }
};
