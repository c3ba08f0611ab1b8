#pragma once
// A world subsystem that ticks with its world, on the world's dilated time, after the actors.
#include "Engine/Framework/TickableGameObject.h"
#include "Engine/Framework/WorldSubsystem.h"

class UTickableWorldSubsystem : public UWorldSubsystem, public FTickableGameObject
{
    KP_CLASS(UTickableWorldSubsystem, UWorldSubsystem)

public:
    void Tick(float DeltaTime) override {}
    ETickableTickType GetTickableTickType() const override;
    bool IsTickable() const override { return IsInitialized(); }
    // Its world is the one it belongs to, for as long as it lives.
    UWorld* GetTickableGameObjectWorld() const final { return GetWorld(); }
    bool IsTickableWorldFixed() const final { return true; }
    TStatId GetStatId() const override { return TStatId(); }
};
