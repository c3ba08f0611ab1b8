#pragma once
// A level: the actors placed in (or spawned into) one part of a world, in the order they came.
#include "Engine/Object/Object.h"
#include "Engine/Object/Class.h"

#include <unordered_map>

class AActor;
class UWorld;

class ULevel : public UObject
{
    KP_CLASS(ULevel, UObject)

public:
    // Placed actors first, in level order, then spawned ones in spawn order. Destroyed actors stay
    // (flagged) until the end of the frame.
    TArray<AActor*> Actors;
    UWorld* OwningWorld = nullptr;
    bool bIsVisible = true;

    UWorld* GetWorld() const override { return OwningWorld; }
    bool IsPersistentLevel() const;
    // Drops destroyed actors from the list (a quick check when none was destroyed since the last time).
    void CompactActors();
    // Where in Actors the actors of a class stand (ascending; those being destroyed when it was taken are
    // left out). Kept while the list only grows; taken again after anything else changes it.
    const TArray<int32>& IndicesOf(const UClass* Class) const;
    // Anything that reorders or shrinks Actors says so here.
    void NoteActorsReordered() { ++ActorsVersion; }

private:
    struct FClassIndices
    {
        uint64 Version = 0;
        int32 Scanned = 0;
        TArray<int32> Indices;
    };
    uint64 CompactedAtDestroyedCount = ~uint64(0);
    uint64 ActorsVersion = 1;
    mutable std::unordered_map<const UClass*, FClassIndices> ClassIndices;
};
