#include "Kelpmoor/Sites/WasteCenterGate.h"

#include "Engine/Framework/SceneComponent.h"

KP_IMPLEMENT_CLASS(AWasteCenterGate)

AWasteCenterGate::AWasteCenterGate()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName("GateRoot")));
}
