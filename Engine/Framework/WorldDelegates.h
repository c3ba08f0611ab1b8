#pragma once
// Process-wide world events.
#include "Engine/Core/Delegates.h"

class UWorld;
class ULevel;

struct FActorsInitializedParams
{
    explicit FActorsInitializedParams(UWorld* InWorld, bool bInResetTime = false) : World(InWorld), ResetTime(bInResetTime) {}
    UWorld* World = nullptr;
    bool ResetTime = false;
};

class FWorldDelegates
{
public:
    DECLARE_MULTICAST_DELEGATE_OneParam(FOnWorldInitializedActors, const FActorsInitializedParams&);
    DECLARE_MULTICAST_DELEGATE_OneParam(FWorldEvent, UWorld*);
    DECLARE_MULTICAST_DELEGATE_TwoParams(FOnLevelChanged, ULevel*, UWorld*);
    DECLARE_MULTICAST_DELEGATE_ThreeParams(FWorldCleanupEvent, UWorld*, bool, bool);

    // After a world's placed actors are initialised, before any of them begins play.
    static FOnWorldInitializedActors OnWorldInitializedActors;
    // As a world starts tearing down, before any actor ends play.
    static FWorldEvent OnWorldBeginTearDown;
    static FWorldEvent OnPostWorldCreation;
    static FWorldEvent OnPreWorldFinishDestroy;
    static FWorldCleanupEvent OnWorldCleanup;
    static FOnLevelChanged LevelAddedToWorld;
    static FOnLevelChanged LevelRemovedFromWorld;
};
