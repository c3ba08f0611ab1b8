#pragma once
// The moving copy of a drop-off point's container while a haulage truck carries it: it looks like the
// source container and answers the two points by which the haulage component seats it on the truck.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"

class AWasteDropOffPointBase;
class UStaticMeshComponent;

class AHauledContainer : public AActor
{
    KP_CLASS(AHauledContainer, AActor)

public:
    AHauledContainer();

    // Root: the container body.
    UStaticMeshComponent* ContainerMesh = nullptr;
    UStaticMeshComponent* DoorMesh = nullptr;
    UStaticMeshComponent* TarpMesh = nullptr;

    // Takes the source's container mesh, world scale and materials, and a door and tarpaulin when the
    // mesh is fillable; nothing without a source or its container mesh.
    void CopyAppearanceFrom(const AWasteDropOffPointBase* Source);
    // The point, in the actor's space, kept at the carry offset on a truck body.
    FVector GetCarryPoint() const;
    // The middle of the container's underside, in the actor's space; kept on a trailer's mount.
    FVector GetMeshBaseOffset() const;
};
