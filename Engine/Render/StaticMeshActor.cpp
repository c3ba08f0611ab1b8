#include "Engine/Render/StaticMeshActor.h"

KP_IMPLEMENT_CLASS(AStaticMeshActor)

AStaticMeshActor::AStaticMeshActor()
{
    StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("StaticMeshComponent0"));
    SetRootComponent(StaticMeshComponent);
}
