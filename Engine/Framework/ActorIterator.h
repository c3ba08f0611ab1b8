#pragma once
// Walks a world's live actors of a class. Order: level by level (the persistent level first, then
// streamed levels in the order they were added); within a level, placed actors in level order, then
// spawned actors in spawn order. Actors being destroyed are skipped; actors spawned during the walk are
// reached too.
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/World.h"

class FActorIteratorBase
{
public:
    FActorIteratorBase(const UWorld* InWorld, UClass* InClass);
    explicit operator bool() const { return Current != nullptr; }
    void operator++() { Advance(); }
    AActor* GetActor() const { return Current; }

protected:
    void Advance();

    const UWorld* World = nullptr;
    UClass* Class = nullptr;
    int32 LevelIndex = 0;
    int32 ActorIndex = -1;
    AActor* Current = nullptr;
};

template <typename T>
class TActorIterator : public FActorIteratorBase
{
public:
    explicit TActorIterator(const UWorld* InWorld, UClass* InClass = T::StaticClass()) : FActorIteratorBase(InWorld, InClass) {}
    T* operator*() const { return static_cast<T*>(Current); }
    T* operator->() const { return static_cast<T*>(Current); }
};

using FActorIterator = TActorIterator<AActor>;
