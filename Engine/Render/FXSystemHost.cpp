/*
 * Gives the host a bare scene component as root and hides it.
 */
#include "Engine/Render/FXSystemHost.h"

KP_IMPLEMENT_CLASS(AFXSystemHost)

AFXSystemHost::AFXSystemHost()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(TEXT("Root")));
    SetActorHiddenInGame(true);
}
