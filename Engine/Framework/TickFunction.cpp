/*
 * Ties a tick function to one world at a time and forwards its ticks to an actor or component that
 * is not being destroyed. Registering and enabling both restart the interval.
 */
#include "Engine/Framework/TickFunction.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/World.h"

FTickFunction::~FTickFunction()
{
    UnRegisterTickFunction();
}

void FTickFunction::RegisterTickFunction(ULevel* Level)
{
    RegisterTickFunction(Level ? Level->OwningWorld : nullptr);
}

void FTickFunction::RegisterTickFunction(UWorld* World)
{
    // Registering again with the same world leaves the running interval alone.
    if (!World || RegisteredWorld == World) return;
    UnRegisterTickFunction();
    World->RegisterTickFunction(*this);
    CoolDown = TickInterval;
    TimeSinceLastTick = 0.f;
}

void FTickFunction::UnRegisterTickFunction()
{
    if (RegisteredWorld) RegisteredWorld->UnregisterTickFunction(*this);
}

void FTickFunction::SetTickFunctionEnable(bool bInEnabled)
{
    // Taken before the flags change, so enabling a function that is already enabled does not
    // restart its interval.
    const bool bWasEnabled = IsTickFunctionEnabled();
    bEnabled = bInEnabled;
    // From here on bEnabled decides and bStartWithTickEnabled is ignored; without bCanEverTick the
    // function stays disabled either way.
    bEnableSet = true;
    if (!bWasEnabled && IsTickFunctionEnabled())
    {
        CoolDown = TickInterval;
        TimeSinceLastTick = 0.f;
    }
}

void FTickFunction::UpdateTickIntervalAndCoolDown(float NewInterval)
{
    TickInterval = NewInterval;
    CoolDown = NewInterval;
}

void FActorTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
    if (Target && !Target->IsActorBeingDestroyed()) Target->TickActor(DeltaTime, TickType, *this);
}

void FActorComponentTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
    if (Target && !Target->IsBeingDestroyed()) Target->TickComponent(DeltaTime, TickType, this);
}
