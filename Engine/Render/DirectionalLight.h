/*
 * Keeps the actor's light component under its derived type, so callers of GetComponent need no
 * cast from LightComponent.
 */
#pragma once
// A placed sun or moon light.
#include "Engine/Render/DirectionalLightComponent.h"
#include "Engine/Render/Light.h"

class ADirectionalLight : public ALight
{
    KP_CLASS(ADirectionalLight, ALight)

public:
    ADirectionalLight();

    UDirectionalLightComponent* DirectionalLightComponent = nullptr;
    UDirectionalLightComponent* GetComponent() const { return DirectionalLightComponent; }
};
