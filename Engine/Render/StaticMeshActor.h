/*
 * Declares an actor whose root is one static mesh component, made by its constructor and exposed
 * by a plain getter.
 */
#pragma once
// A placed static mesh.
#include "Engine/Framework/Actor.h"
#include "Engine/Render/StaticMeshComponent.h"

class AStaticMeshActor : public AActor
{
    KP_CLASS(AStaticMeshActor, AActor)

public:
    AStaticMeshActor();

    UStaticMeshComponent* StaticMeshComponent = nullptr;
    UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }
};
