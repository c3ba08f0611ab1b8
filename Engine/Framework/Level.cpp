#include "Engine/Framework/Level.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(ULevel)

bool ULevel::IsPersistentLevel() const
{
    return OwningWorld && OwningWorld->PersistentLevel == this;
}

void ULevel::CompactActors()
{
    const uint64 Destroyed = AActor::GetDestroyedActorCount();
    if (Destroyed == CompactedAtDestroyedCount) return;
    Actors.RemoveAll([](AActor* A) { return A == nullptr || A->IsActorBeingDestroyed(); });
    CompactedAtDestroyedCount = Destroyed;
}
