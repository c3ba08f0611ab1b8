/*
 * Declares an actor that is only a holder: the sky's settings live in the component its
 * constructor creates.
 */
#pragma once
// An actor holding the level's sky atmosphere.
#include "Engine/Framework/Actor.h"
#include "Engine/Render/SkyAtmosphereComponent.h"

class ASkyAtmosphere : public AActor
{
    KP_CLASS(ASkyAtmosphere, AActor)

public:
    ASkyAtmosphere();

    USkyAtmosphereComponent* SkyAtmosphereComponent = nullptr;
    USkyAtmosphereComponent* GetComponent() const { return SkyAtmosphereComponent; }
};
