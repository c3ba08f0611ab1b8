/*
 * Creates the camera component as the actor's root, so the actor's transform is the camera's own.
 */
#include "Engine/Render/CameraActor.h"

#include "Engine/Render/CameraComponent.h"

KP_BEGIN_CLASS(ACameraActor)
KP_PROPERTY(CameraComponent, ReadOnly)
KP_END_CLASS()

ACameraActor::ACameraActor()
{
    CameraComponent = CreateDefaultSubobject<UCameraComponent>(FName(TEXT("CameraComponent")));
    RootComponent = CameraComponent;
}
