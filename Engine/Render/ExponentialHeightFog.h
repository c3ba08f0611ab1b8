/*
 * The constructor fills Component, and GetComponent hands out that same pointer, typed for direct
 * use of the fog setters.
 */
#pragma once
// An actor holding the level's height fog.
#include "Engine/Framework/Actor.h"
#include "Engine/Render/ExponentialHeightFogComponent.h"

class AExponentialHeightFog : public AActor
{
    KP_CLASS(AExponentialHeightFog, AActor)

public:
    AExponentialHeightFog();

    UExponentialHeightFogComponent* Component = nullptr;
    UExponentialHeightFogComponent* GetComponent() const { return Component; }
};
