#pragma once
// A plain container of instanced ground meshes authored in the editor; no behaviour of its own.
#include "Engine/Framework/Actor.h"

class UInstancedStaticMeshComponent;

class AInstancedGroundActor : public AActor
{
    KP_CLASS(AInstancedGroundActor, AActor)

public:
    AInstancedGroundActor();

    UInstancedStaticMeshComponent* Instances = nullptr;
    // A note of what the instances were merged from.
    FString MergedFrom;
};
