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
    UWorld* GetTickableGameObjectWorld() const override { return GetWorld(); }
    TStatId GetStatId() const override { return TStatId(); }
};
