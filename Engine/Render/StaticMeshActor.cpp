#include "Engine/Render/StaticMeshActor.h"

#include "Engine/Physics/CollisionProfile.h"

KP_IMPLEMENT_CLASS(AStaticMeshActor)

AStaticMeshActor::AStaticMeshActor()
{
    StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("StaticMeshComponent0"));
    SetRootComponent(StaticMeshComponent);
    // Placed scenery is static world geometry: it blocks everything and traces find it as WorldStatic.
    StaticMeshComponent->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
    StaticMeshComponent->SetMobility(EComponentMobility::Static);
}
