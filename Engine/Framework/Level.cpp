/*
 * Removes destroyed actors from a level and answers class queries from cached positions. Both
 * compare counters first: a removal raises the version, which makes each cached list start over.
 */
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
    // The count is not per level, so a destruction elsewhere also leads to a scan; the version
    // then rises only if this list shrank.
    if (Destroyed == CompactedAtDestroyedCount) return;
    const int32 Before = Actors.Num();
    Actors.RemoveAll([](AActor* A) { return A == nullptr || A->IsActorBeingDestroyed(); });
    if (Actors.Num() != Before) NoteActorsReordered();
    CompactedAtDestroyedCount = Destroyed;
}

const TArray<int32>& ULevel::IndicesOf(const UClass* Class) const
{
    // A new entry has version 0 while the level starts at 1, so its first use always scans from
    // the start.
    FClassIndices& Entry = ClassIndices[Class];
    if (Entry.Version != ActorsVersion || Entry.Scanned > Actors.Num())
    {
        Entry.Version = ActorsVersion;
        Entry.Scanned = 0;
        Entry.Indices.Reset();
    }
    // Actors spawned since the last look are only added at the end.
    for (; Entry.Scanned < Actors.Num(); ++Entry.Scanned)
    {
        const AActor* Actor = Actors[Entry.Scanned];
        if (Actor && !Actor->IsActorBeingDestroyed() && Actor->IsA(Class)) Entry.Indices.Add(Entry.Scanned);
    }
    return Entry.Indices;
}
