#pragma once
// Anything that wants a Tick each frame without being an actor: world subsystems tick with their world
// (on its dilated time), game-instance objects with the game instance (on real time). Either kind is
// skipped while the game is paused unless it is tickable when paused.
#include "Engine/Framework/EngineTypes.h"

class UWorld;

class FTickableGameObject
{
public:
    FTickableGameObject();
    FTickableGameObject(const FTickableGameObject&) : FTickableGameObject() {}
    FTickableGameObject& operator=(const FTickableGameObject&) { return *this; }
    virtual ~FTickableGameObject();

    virtual void Tick(float DeltaTime) = 0;
    virtual ETickableTickType GetTickableTickType() const { return ETickableTickType::Conditional; }
    virtual bool IsTickable() const { return true; }
    virtual bool IsTickableWhenPaused() const { return false; }
    virtual bool IsTickableInEditor() const { return false; }
    virtual TStatId GetStatId() const { return TStatId(); }
    // The world this object ticks with; nullptr for objects that tick with the game instance.
    virtual UWorld* GetTickableGameObjectWorld() const { return nullptr; }
    // True when the world above can never change once the object ticks: it is asked once, not each frame.
    virtual bool IsTickableWorldFixed() const { return false; }

    // Ticks every registered object whose world is World (nullptr: the game-instance ones), in the order
    // they were made. Class default objects never tick.
    static void TickObjects(UWorld* World, float DeltaSeconds, bool bIsPaused);
};
