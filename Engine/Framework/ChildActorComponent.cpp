/*
 * Ties one spawned actor to the component's registration: registering spawns it, and unregistering
 * or destroying the component destroys it. A class change while registered replaces it.
 */
#include "Engine/Framework/ChildActorComponent.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(UChildActorComponent)

void UChildActorComponent::SetChildActorClass(UClass* InClass)
{
    if (ChildActorClass == InClass) return;
    ChildActorClass = InClass;
    if (IsRegistered())
    {
        DestroyChildActor();
        CreateChildActor();
    }
}

void UChildActorComponent::CreateChildActor()
{
    // Any earlier child goes first, so there is at most one, and none is left if the checks below
    // refuse to spawn.
    DestroyChildActor();
    UWorld* World = GetWorld();
    AActor* Owner = GetOwner();
    if (!ChildActorClass || !World || World->IsTearingDown() || (Owner && Owner->IsActorBeingDestroyed())) return;
    FActorSpawnParameters Params;
    Params.Owner = Owner;
    Params.bDeferConstruction = true;
    Params.OverrideLevel = Owner ? Owner->GetLevel() : nullptr;
    ChildActor = World->SpawnActor<AActor>(ChildActorClass, GetComponentTransform(), Params);
    if (!ChildActor) return;
    // Construction is deferred so that the child already knows its parent component when
    // FinishSpawning runs.
    ChildActor->ParentComponent = this;
    ChildActor->FinishSpawning(GetComponentTransform());
    // Finishing the spawn can run code that destroys the child or clears the pointer, so both are
    // checked again.
    if (ChildActor && !ChildActor->IsActorBeingDestroyed())
        ChildActor->AttachToComponent(this, FAttachmentTransformRules::SnapToTargetIncludingScale);
}

void UChildActorComponent::DestroyChildActor()
{
    AActor* Child = ChildActor;
    // The pointer is cleared before Destroy, so a nested call finds nothing left to destroy.
    ChildActor = nullptr;
    if (Child && IsValid(Child) && !Child->IsActorBeingDestroyed()) Child->Destroy();
}

void UChildActorComponent::OnRegister()
{
    Super::OnRegister();
    CreateChildActor();
}

void UChildActorComponent::OnUnregister()
{
    DestroyChildActor();
    Super::OnUnregister();
}

void UChildActorComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
    DestroyChildActor();
    Super::OnComponentDestroyed(bDestroyingHierarchy);
}
