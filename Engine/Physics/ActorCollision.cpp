// AActor's collision members: actor-wide collision switch and overlaps over all its primitives.
#include "Engine/Framework/Actor.h"
#include "Engine/Physics/PhysicsScene.h"
#include "Engine/Physics/PrimitiveComponent.h"

void AActor::SetActorEnableCollision(bool bNewActorEnableCollision)
{
    // Setting the same value again must not cost a rebuild of every primitive's physics state.
    if (bActorEnableCollision == bNewActorEnableCollision) return;
    // Stored before the loop below, so that state rebuilt there can already see the new value.
    bActorEnableCollision = bNewActorEnableCollision;
    TArray<UPrimitiveComponent*> Primitives;
    GetComponents(Primitives);
    for (UPrimitiveComponent* P : Primitives) P->RecreatePhysicsState();
}

FVector AActor::GetVelocity() const
{
    const UPrimitiveComponent* Root = Cast<UPrimitiveComponent>(GetRootComponent());
    // Only a simulating root primitive has a velocity here; an actor moved by other means reports
    // zero.
    return Root && Root->IsSimulatingPhysics() ? Root->GetPhysicsLinearVelocity() : FVector::ZeroVector;
}

void AActor::GetOverlappingActors(TArray<AActor*>& OverlappingActors, UClass* ClassFilter) const
{
    OverlappingActors.Reset();
    TArray<UPrimitiveComponent*> Primitives;
    GetComponents(Primitives);
    for (UPrimitiveComponent* P : Primitives)
    {
        TArray<AActor*> More;
        P->GetOverlappingActors(More, ClassFilter);
        // Two primitives may touch the same actor, and one may touch a sibling on this actor.
        // AddUnique drops the first kind of repeat and the test against this drops the second.
        for (AActor* A : More)
            if (A != this) OverlappingActors.AddUnique(A);
    }
}

void AActor::GetOverlappingComponents(TArray<UPrimitiveComponent*>& OverlappingComponents) const
{
    OverlappingComponents.Reset();
    TArray<UPrimitiveComponent*> Primitives;
    GetComponents(Primitives);
    // Duplicates are removed, but unlike in GetOverlappingActors nothing is filtered out for
    // belonging to this actor.
    for (UPrimitiveComponent* P : Primitives)
        for (UPrimitiveComponent* Other : P->GetOverlappingComponentList()) OverlappingComponents.AddUnique(Other);
}

bool AActor::IsOverlappingActor(const AActor* Other) const
{
    if (!Other) return false;
    TArray<UPrimitiveComponent*> Primitives;
    GetComponents(Primitives);
    // The first primitive that touches Other settles the answer.
    for (UPrimitiveComponent* P : Primitives)
        if (P->IsOverlappingActor(Other)) return true;
    return false;
}

void AActor::UpdateOverlaps(bool bDoNotifies)
{
    TArray<UPrimitiveComponent*> Primitives;
    GetComponents(Primitives);
    for (UPrimitiveComponent* P : Primitives) P->UpdateOverlaps();
}
