#pragma once
// A tick function: what an actor or component registers with its world to be ticked each frame
// in its group, at its interval, and (when asked) while the game is paused.
#include "Engine/Framework/EngineTypes.h"

class UWorld;
class ULevel;
class UObject;
class AActor;
class UActorComponent;

struct FTickFunction
{
    ETickingGroup TickGroup = TG_PrePhysics;
    bool bCanEverTick = false;
    bool bStartWithTickEnabled = true;
    bool bTickEvenWhenPaused = false;
    bool bAllowTickOnDedicatedServer = true;
    bool bHighPriority = false;
    // Seconds between ticks; 0 ticks every frame. The first tick comes one interval after it is enabled.
    float TickInterval = 0.f;

    FTickFunction() = default;
    FTickFunction(const FTickFunction&) = delete;
    FTickFunction& operator=(const FTickFunction&) = delete;
    virtual ~FTickFunction();

    virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) = 0;

    void RegisterTickFunction(ULevel* Level);
    void RegisterTickFunction(UWorld* World);
    void UnRegisterTickFunction();
    bool IsTickFunctionRegistered() const { return RegisteredWorld != nullptr; }
    void SetTickFunctionEnable(bool bInEnabled);
    // Until enabled or disabled by hand, a tick function starts as bStartWithTickEnabled says.
    bool IsTickFunctionEnabled() const { return bCanEverTick && (bEnableSet ? bEnabled : bStartWithTickEnabled); }
    void SetTickGroup(ETickingGroup InGroup) { TickGroup = InGroup; }
    // Ordering between tick functions follows registration within a group; prerequisites are accepted.
    void AddPrerequisite(UObject* TargetObject, FTickFunction& TargetTickFunction) {}
    void RemovePrerequisite(UObject* TargetObject, FTickFunction& TargetTickFunction) {}
    void UpdateTickIntervalAndCoolDown(float NewInterval);

    // Kept by the world that ticks it.
    UWorld* RegisteredWorld = nullptr;
    int32 RegisteredGroup = 0;
    int32 RegisteredIndex = INDEX_NONE;
    bool bEnabled = false;
    bool bEnableSet = false;
    float CoolDown = 0.f;
    float TimeSinceLastTick = 0.f;
};

struct FActorTickFunction : public FTickFunction
{
    AActor* Target = nullptr;
    void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
};

struct FActorComponentTickFunction : public FTickFunction
{
    UActorComponent* Target = nullptr;
    void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
};
