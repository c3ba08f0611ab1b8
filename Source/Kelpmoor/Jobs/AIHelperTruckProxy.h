#pragma once
// The model of an AI helper's truck in the world: a body mesh and the vehicle class's display parts,
// moved by the helpers' subsystem to where the helper is. It never ticks and collides with nothing.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"

class UStaticMeshComponent;

class AAIHelperTruckProxy : public AActor
{
    KP_CLASS(AAIHelperTruckProxy, AActor)

public:
    AAIHelperTruckProxy();

    // The root: the truck body.
    UStaticMeshComponent* TruckMesh = nullptr;
    // Extra display parts copied from the vehicle class.
    TArray<UStaticMeshComponent*> VehicleParts;
    // Lift that puts the model's lowest point on the ground, cm; 0 until dressed.
    float GroundOffset = 0.f;
};
