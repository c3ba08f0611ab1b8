#include "Kelpmoor/World/TrafficCar.h"

#include "Engine/Framework/SceneComponent.h"

KP_IMPLEMENT_CLASS(ATrafficCar)

ATrafficCar::ATrafficCar()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName("Root")));
}
