/*
 * Gives callers the light's component as a spot light component, so cone settings need no cast.
 */
#pragma once
// A placed spot light.
#include "Engine/Render/SpotLightComponent.h"
#include "Engine/Render/Light.h"

class ASpotLight : public ALight
{
    KP_CLASS(ASpotLight, ALight)

public:
    ASpotLight();

    USpotLightComponent* SpotLightComponent = nullptr;
    USpotLightComponent* GetComponent() const { return SpotLightComponent; }
};
