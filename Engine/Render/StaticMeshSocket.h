#pragma once
// A named place on a static mesh (a light, an attach point), relative to the mesh.
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Object/Object.h"

class UStaticMeshSocket : public UObject
{
    KP_CLASS(UStaticMeshSocket, UObject)

public:
    FName SocketName;
    FVector RelativeLocation = FVector::ZeroVector;
    FRotator RelativeRotation = FRotator::ZeroRotator;
    FVector RelativeScale = FVector::OneVector;
    FString Tag;

    FTransform GetLocalTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale); }
};
