#include "Kelpmoor/World/HarbourBoat.h"

#include "Engine/Framework/SceneComponent.h"

KP_IMPLEMENT_CLASS(AHarbourBoat)

AHarbourBoat::AHarbourBoat()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName("Root")));
}
