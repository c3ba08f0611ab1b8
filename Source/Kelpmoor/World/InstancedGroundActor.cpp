/*
 * Builds an actor whose root is one static instanced mesh component that raises no overlap events,
 * may affect navigation and needs no tick.
 */
#include "Kelpmoor/World/InstancedGroundActor.h"

#include "Engine/Render/InstancedStaticMeshComponent.h"

KP_BEGIN_CLASS(AInstancedGroundActor)
KP_PROPERTY(Instances, ReadOnly)
KP_PROPERTY(MergedFrom, Editable)
KP_END_CLASS()

AInstancedGroundActor::AInstancedGroundActor()
{
    PrimaryActorTick.bCanEverTick = false;
    Instances = CreateDefaultSubobject<UInstancedStaticMeshComponent>(FName(TEXT("Instances")));
    // As the root, the component gives the actor its transform, so the instances sit relative to
    // the actor.
    SetRootComponent(Instances);
    Instances->SetGenerateOverlapEvents(false);
    Instances->SetCanEverAffectNavigation(true);
    // Ground laid in the editor: it never moves.
    Instances->SetMobility(EComponentMobility::Static);
}
