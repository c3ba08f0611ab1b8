#pragma once
// A camera standing in the world on its own: an actor whose root is a camera component, for a view target
// that no pawn carries (photo mode's free camera).
#include "Engine/Framework/Actor.h"

class UCameraComponent;

class ACameraActor : public AActor
{
    KP_CLASS(ACameraActor, AActor)

public:
    ACameraActor();

    UCameraComponent* CameraComponent = nullptr;
    UCameraComponent* GetCameraComponent() const { return CameraComponent; }
};
