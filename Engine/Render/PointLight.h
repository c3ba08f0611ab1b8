/*
 * A light actor that exposes its component by the point light type, so callers need no cast.
 */
#pragma once
// A placed point light.
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/Light.h"

class APointLight : public ALight
{
    KP_CLASS(APointLight, ALight)

public:
    APointLight();

    UPointLightComponent* PointLightComponent = nullptr;
    UPointLightComponent* GetComponent() const { return PointLightComponent; }
};
