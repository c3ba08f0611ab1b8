#pragma once
// A level: the actors placed in (or spawned into) one part of a world, in the order they came.
#include "Engine/Object/Object.h"
#include "Engine/Object/Class.h"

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

private:
    uint64 CompactedAtDestroyedCount = ~uint64(0);
};
