#include "Kelpmoor/World/Hedge.h"

#include "Engine/Framework/SceneComponent.h"

KP_IMPLEMENT_CLASS(AHedge)

AHedge::AHedge()
{
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName("Root")));
}
