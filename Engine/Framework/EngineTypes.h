/*
 * Holds the shared vocabulary that the framework passes around by value: how a world runs, when
 * things tick, why play ends and how transforms behave when components attach or detach. Every
 * enum is stored in one byte. Those called Type sit in a namespace, so that plain names such as
 * None or Game need a prefix like EWorldType:: and do not clash. The profiling names at the end
 * let instrumented code compile without measuring anything.
 */
#pragma once
// The small enums and rule structs shared by worlds, actors and components.
#include "Engine/Core/CoreTypes.h"

// How a world is being run. Only NM_Standalone exists until the networking layer sets another.
enum ENetMode : uint8
{
    NM_Standalone,
    NM_DedicatedServer,
    NM_ListenServer,
    NM_Client,
    // Marks the end of the list and is not a mode, so new modes go before it.
    NM_MAX
};

enum ENetRole : uint8
{
    ROLE_None,
    ROLE_SimulatedProxy,
    ROLE_AutonomousProxy,
    ROLE_Authority,
    ROLE_MAX
};

namespace EWorldType
{
enum Type : uint8
{
    None,
    Game,
    Editor,
    PIE,
    EditorPreview,
    GamePreview,
    Inactive
};
}

namespace EEndPlayReason
{
// UGameInstance passes LevelTransition when one world makes way for another and Quit when it shuts
// down.
enum Type : uint8
{
    Destroyed,
    LevelTransition,
    EndPlayInEditor,
    RemovedFromWorld,
    Quit
};
}

// Tick groups run in this order every frame.
enum ETickingGroup : uint8
{
    TG_PrePhysics,
    TG_StartPhysics,
    TG_DuringPhysics,
    TG_EndPhysics,
    TG_PostPhysics,
    TG_PostUpdateWork,
    TG_LastDemotable,
    TG_NewlySpawned,
    TG_MAX
};

enum ELevelTick : uint8
{
    LEVELTICK_TimeOnly = 0,
    LEVELTICK_ViewportsOnly = 1,
    LEVELTICK_All = 2,
    LEVELTICK_PauseTick = 3
};

enum class ETickableTickType : uint8
{
    Conditional,
    Always,
    Never
};

// Collision checks at spawn come with the physics layer; the choice is stored on the actor.
enum class ESpawnActorCollisionHandlingMethod : uint8
{
    Undefined,
    AlwaysSpawn,
    AdjustIfPossibleButAlwaysSpawn,
    AdjustIfPossibleButDontSpawnIfColliding,
    DontSpawnIfColliding
};

enum class EComponentCreationMethod : uint8
{
    Native,
    SimpleConstructionScript,
    UserConstructionScript,
    Instance
};

enum class EAttachmentRule : uint8
{
    KeepRelative,
    KeepWorld,
    SnapToTarget
};

enum class EDetachmentRule : uint8
{
    KeepRelative,
    KeepWorld
};

enum ERelativeTransformSpace : uint8
{
    RTS_World,
    RTS_Actor,
    RTS_Component,
    RTS_ParentBoneSpace
};

enum class ETeleportType : uint8
{
    None,
    TeleportPhysics,
    ResetPhysics
};

// What a failed world lookup does; UEngine logs and returns null by default, and its Checked
// variant asks for Assert.
enum class EGetWorldErrorMode : uint8
{
    ReturnNull,
    LogAndReturnNull,
    Assert
};

namespace EAutoReceiveInput
{
enum Type : uint8
{
    Disabled,
    Player0,
    Player1,
    Player2,
    Player3
};
}

// Declaring constructors removes the default one, so a caller has to name its rules; the
// KeepRelative initialisers below are overwritten by both constructors.
struct FAttachmentTransformRules
{
    EAttachmentRule LocationRule = EAttachmentRule::KeepRelative;
    EAttachmentRule RotationRule = EAttachmentRule::KeepRelative;
    EAttachmentRule ScaleRule = EAttachmentRule::KeepRelative;
    bool bWeldSimulatedBodies = false;

    FAttachmentTransformRules(EAttachmentRule Rule, bool bInWeld)
        : LocationRule(Rule), RotationRule(Rule), ScaleRule(Rule), bWeldSimulatedBodies(bInWeld) {}
    FAttachmentTransformRules(EAttachmentRule InLocation, EAttachmentRule InRotation, EAttachmentRule InScale, bool bInWeld)
        : LocationRule(InLocation), RotationRule(InRotation), ScaleRule(InScale), bWeldSimulatedBodies(bInWeld) {}

    // Only declared here, because a class is still incomplete inside its own body and cannot hold
    // a defined static of its own type.
    static const FAttachmentTransformRules KeepRelativeTransform;
    static const FAttachmentTransformRules KeepWorldTransform;
    static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
    static const FAttachmentTransformRules SnapToTargetIncludingScale;
};

struct FDetachmentTransformRules
{
    EDetachmentRule LocationRule = EDetachmentRule::KeepRelative;
    EDetachmentRule RotationRule = EDetachmentRule::KeepRelative;
    EDetachmentRule ScaleRule = EDetachmentRule::KeepRelative;
    bool bCallModify = true;

    FDetachmentTransformRules(EDetachmentRule Rule, bool bInCallModify)
        : LocationRule(Rule), RotationRule(Rule), ScaleRule(Rule), bCallModify(bInCallModify) {}
    FDetachmentTransformRules(EDetachmentRule InLocation, EDetachmentRule InRotation, EDetachmentRule InScale, bool bInCallModify)
        : LocationRule(InLocation), RotationRule(InRotation), ScaleRule(InScale), bCallModify(bInCallModify) {}

    static const FDetachmentTransformRules KeepRelativeTransform;
    static const FDetachmentTransformRules KeepWorldTransform;
};

// Profiling ids are accepted and ignored.
struct TStatId
{
};
// Expands to a whole return statement, so it belongs in a function whose result can be made from
// TStatId; the three macros below expand to nothing and their arguments are not evaluated.
#define RETURN_QUICK_DECLARE_CYCLE_STAT(StatId, Group) return TStatId()
#define QUICK_SCOPE_CYCLE_COUNTER(Stat)
#define SCOPE_CYCLE_COUNTER(Stat)
#define TRACE_CPUPROFILER_EVENT_SCOPE(Name)
