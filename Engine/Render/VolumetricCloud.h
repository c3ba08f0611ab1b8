/*
 * Declares an actor that wraps one cloud component; the cloud settings live on that component,
 * reached through the getter.
 */
#pragma once
// An actor holding the level's cloud layer.
#include "Engine/Framework/Actor.h"
#include "Engine/Render/VolumetricCloudComponent.h"

class AVolumetricCloud : public AActor
{
    KP_CLASS(AVolumetricCloud, AActor)

public:
    AVolumetricCloud();

    UVolumetricCloudComponent* VolumetricCloudComponent = nullptr;
    UVolumetricCloudComponent* GetComponent() const { return VolumetricCloudComponent; }
};
