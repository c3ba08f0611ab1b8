#pragma once
// An actor holding the level's sky light.
#include "Engine/Framework/Actor.h"
#include "Engine/Render/SkyLightComponent.h"

class ASkyLight : public AActor
{
    KP_CLASS(ASkyLight, AActor)

public:
    ASkyLight();

    USkyLightComponent* LightComponent = nullptr;
    USkyLightComponent* GetLightComponent() const { return LightComponent; }
};
