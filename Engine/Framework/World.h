#pragma once
// A world: its levels and actors, its world subsystems, its clocks, pause and time dilation, its timer
// manager, the game mode and players, and the frame (UWorld::Tick) that runs them all.
//
// A frame runs, in order: the tick groups (PrePhysics, DuringPhysics, PostPhysics, PostUpdateWork; in
// each, tick functions in registration order, so an actor before its components), tickable world
// subsystems, game-instance tickables, the world's timers, the game instance's timers, the core ticker
// (which runs while paused), then the deferred kills (destroyed actors leave their level, garbage dies).
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ActorSpawnParameters.h"
#include "Engine/Framework/EngineTypes.h"
#include "Engine/Framework/Subsystem.h"
#include "Engine/Framework/TimerManager.h"
#include "Engine/Object/Class.h"
#include "Engine/Object/Object.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"

class AActor;
class AGameModeBase;
class AGameStateBase;
class APlayerController;
class APawn;
class ILevelLoader;
class ULevel;
class UGameInstance;
class UWorldSubsystem;
class UNetDriver;
struct FURL;
struct FTickFunction;
class FPhysicsScene;
struct FHitResult;
struct FOverlapResult;

DECLARE_MULTICAST_DELEGATE_OneParam(FOnActorSpawned, AActor*);

class UWorld : public UObject
{
    KP_CLASS(UWorld, UObject)

public:
    UWorld();
    ~UWorld() override;

    // Start-up, in this order: CreateWorld (world subsystems initialise), LoadLevelActors,
    // InitializeActorsForPlay (game mode; OnWorldInitializedActors), BeginPlay.
    // The net mode is set before the world subsystems are created, so they can ask it.
    static UWorld* CreateWorld(EWorldType::Type InWorldType, UGameInstance* InGameInstance, const FString& InMapName,
                               ENetMode InNetMode = NM_Standalone);
    bool LoadLevelActors(const FString& LevelName);
    void InitializeActorsForPlay(const FString& InOptions = FString());
    void BeginPlay();
    bool HasBegunPlay() const { return bBegunPlay; }
    bool AreActorsInitialized() const { return bActorsInitialized; }
    // Called by the game state once the match starts: every actor not yet playing begins play.
    void NotifyBeginPlay();
    // Teardown: OnWorldBeginTearDown, actors end play, world subsystems deinitialise (in reverse),
    // timers clear; the world and what it owns die at the next garbage collection.
    void DestroyWorld(EEndPlayReason::Type Reason = EEndPlayReason::Quit);
    bool IsTearingDown() const { return bIsTearingDown; }

    // Level sources: a loader for level files, and levels built in code.
    static void RegisterLevelLoader(ILevelLoader* Loader);
    static void UnregisterLevelLoader(ILevelLoader* Loader);
    static void RegisterBuiltLevel(const FString& LevelName, TFunction<void(UWorld&)> Build);
    static void UnregisterBuiltLevel(const FString& LevelName);
    static bool HasBuiltLevel(const FString& LevelName);

    // What kind of world.
    EWorldType::Type WorldType = EWorldType::Game;
    bool IsGameWorld() const { return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::GamePreview; }
    bool IsEditorWorld() const { return WorldType == EWorldType::Editor || WorldType == EWorldType::EditorPreview || WorldType == EWorldType::PIE; }
    bool IsPlayInEditor() const { return WorldType == EWorldType::PIE; }
    ENetMode GetNetMode() const { return NetMode; }
    bool IsNetMode(ENetMode Mode) const { return NetMode == Mode; }
    // For the networking layer.
    void SetNetMode(ENetMode InNetMode) { NetMode = InNetMode; }
    // The world's net driver: a server's (after Listen) or a client's. Null in a standalone world.
    UNetDriver* GetNetDriver() const { return NetDriver; }
    void SetNetDriver(UNetDriver* InNetDriver) { NetDriver = InNetDriver; }
    // Starts serving this world on the URL's port ("Port=" option, else 7777; 0 picks a free port).
    // MultiHome names the address to listen on (every address when empty).
    bool Listen(const FURL& InURL, const FString& MultiHome = FString(), FString* OutError = nullptr);
    // Marks what the level placed (run after a level's actors are loaded).
    void MarkNetStartupActors();
    // "L_World" for "/Game/Levels/L_World" (a play-in-editor prefix is kept, as the engine does).
    FString GetMapName() const;
    const FString& GetPackageName() const { return PackageName; }
    const FString& GetOptions() const { return Options; }
    // "UEDPIE_0_L_World" -> "L_World".
    static FString RemovePIEPrefix(const FString& Source, int32* OutPIEInstanceID = nullptr);
    float GetGravityZ() const { return GravityZ; }
    float GetDefaultGravityZ() const { return -980.f; }
    void SetGravityZ(float InGravityZ) { GravityZ = InGravityZ; }

    // Pause and time dilation.
    bool IsPaused() const { return bPaused; }
    void SetPaused(bool bInPaused) { bPaused = bInPaused; }
    float GetGlobalTimeDilation() const { return TimeDilation; }
    // Clamped to [0.0001, 20].
    void SetGlobalTimeDilation(float InTimeDilation);

    // Clocks (seconds since this world began): game time stops while paused and runs dilated; unpaused
    // time runs dilated through pauses; real time is neither paused nor dilated.
    double GetTimeSeconds() const { return TimeSeconds; }
    double GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
    double GetRealTimeSeconds() const { return RealTimeSeconds; }
    double GetAudioTimeSeconds() const { return AudioTimeSeconds; }
    float GetDeltaSeconds() const { return DeltaTimeSeconds; }
    double TimeSince(double Time) const { return TimeSeconds - Time; }
    uint64 GetFrameCounter() const { return FrameCounter; }

    // One frame.
    void Tick(float DeltaSeconds);
    void Tick(ELevelTick TickType, float DeltaSeconds) { Tick(DeltaSeconds); }
    FTimerManager& GetTimerManager() const { return *TimerManager; }

    // World subsystems.
    USubsystem* GetSubsystemBase(UClass* SubsystemClass) const { return Subsystems.GetSubsystemInternal(SubsystemClass); }
    template <typename T>
    T* GetSubsystem() const { return static_cast<T*>(GetSubsystemBase(T::StaticClass())); }
    template <typename T>
    static T* GetSubsystem(const UWorld* World) { return World ? World->GetSubsystem<T>() : nullptr; }
    const TArray<USubsystem*>& GetSubsystemArray() const { return Subsystems.GetSubsystems(); }

    // Actors.
    AActor* SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
    AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
    template <typename T>
    T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return static_cast<T*>(SpawnActorChecked(T::StaticClass(), T::StaticClass(), FTransform::Identity, SpawnParameters));
    }
    template <typename T>
    T* SpawnActor(const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return static_cast<T*>(SpawnActorChecked(T::StaticClass(), T::StaticClass(), FTransform(Rotation, Location), SpawnParameters));
    }
    template <typename T>
    T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return static_cast<T*>(SpawnActorChecked(Class, T::StaticClass(), FTransform(Rotation, Location), SpawnParameters));
    }
    template <typename T>
    T* SpawnActor(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return static_cast<T*>(SpawnActorChecked(Class, T::StaticClass(), Transform, SpawnParameters));
    }
    template <typename T>
    T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
    {
        return static_cast<T*>(SpawnActorChecked(Class, T::StaticClass(), FTransform::Identity, SpawnParameters));
    }
    // Constructed but not finished: set it up, then call FinishSpawning.
    template <typename T>
    T* SpawnActorDeferred(UClass* Class, const FTransform& Transform, AActor* Owner = nullptr, APawn* Instigator = nullptr,
                          ESpawnActorCollisionHandlingMethod CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined)
    {
        FActorSpawnParameters Params;
        Params.Owner = Owner;
        Params.Instigator = Instigator;
        Params.SpawnCollisionHandlingOverride = CollisionHandlingOverride;
        Params.bDeferConstruction = true;
        return static_cast<T*>(SpawnActorChecked(Class, T::StaticClass(), Transform, Params));
    }
    bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);
    FDelegateHandle AddOnActorSpawnedHandler(const FOnActorSpawned::FDelegate& InHandler) { return OnActorSpawned.Add(InHandler); }
    void RemoveOnActorSpawnedHandler(FDelegateHandle InHandle) { OnActorSpawned.Remove(InHandle); }
    // Run by actors as they finish spawning.
    void NotifyActorSpawned(AActor* Actor) { OnActorSpawned.Broadcast(Actor); }

    // Levels: the persistent one first, then streamed ones in the order they were added.
    ULevel* PersistentLevel = nullptr;
    ULevel* GetCurrentLevel() const { return CurrentLevel ? CurrentLevel : PersistentLevel; }
    void SetCurrentLevel(ULevel* InLevel) { CurrentLevel = InLevel; }
    const TArray<ULevel*>& GetLevels() const { return Levels; }
    void AddLevel(ULevel* Level);
    void RemoveLevel(ULevel* Level);
    int32 GetNumLevels() const { return Levels.Num(); }

    // Game framework.
    UGameInstance* GetGameInstance() const { return OwningGameInstance; }
    template <typename T>
    T* GetGameInstance() const { return Cast<T>(OwningGameInstance); }
    AGameModeBase* GetAuthGameMode() const { return AuthorityGameMode; }
    template <typename T>
    T* GetAuthGameMode() const { return Cast<T>(AuthorityGameMode); }
    AGameStateBase* GetGameState() const { return GameState; }
    template <typename T>
    T* GetGameState() const { return Cast<T>(GameState); }
    void SetGameState(AGameStateBase* NewGameState) { GameState = NewGameState; }
    // A level may name its game mode (the level file or code that builds it).
    UClass* GameModeOverride = nullptr;
    APlayerController* GetFirstPlayerController() const;
    template <typename T>
    T* GetFirstPlayerController() const { return Cast<T>(GetFirstPlayerController()); }
    int32 GetNumPlayerControllers() const { return PlayerControllers.Num(); }
    APlayerController* GetPlayerControllerByIndex(int32 Index) const;
    const TArray<APlayerController*>& GetPlayerControllers() const { return PlayerControllers; }
    void AddController(APlayerController* Controller);
    void RemoveController(APlayerController* Controller);

    UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

    // This world's values of a material parameter collection (made on first use; defined with the
    // render layer).
    class UMaterialParameterCollectionInstance* GetParameterCollectionInstance(const class UMaterialParameterCollection* Collection);

    // Physics and collision queries (defined with the physics layer, Engine/Physics/WorldCollision.cpp).
    // The scene is made on first use.
    FPhysicsScene* GetPhysicsScene() const;
    bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
                                  const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                                  const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
                                 const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                                 const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
                                const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                                const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool LineTraceSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End,
                                     const FCollisionObjectQueryParams& ObjectQueryParams,
                                     const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
    bool LineTraceMultiByObjectType(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End,
                                    const FCollisionObjectQueryParams& ObjectQueryParams,
                                    const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
    bool SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
                              ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
                              const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                              const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool SweepMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
                             ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
                             const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                             const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool SweepTestByChannel(const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
                            const FCollisionShape& CollisionShape,
                            const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                            const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool SweepSingleByObjectType(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
                                 const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionShape& CollisionShape,
                                 const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
    bool OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
                                      const FCollisionShape& CollisionShape,
                                      const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                                      const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool OverlapAnyTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
                                 const FCollisionShape& CollisionShape,
                                 const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                                 const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool OverlapMultiByChannel(TArray<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot,
                               ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
                               const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
                               const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
    bool OverlapAnyTestByObjectType(const FVector& Pos, const FQuat& Rot, const FCollisionObjectQueryParams& ObjectQueryParams,
                                    const FCollisionShape& CollisionShape,
                                    const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
    bool OverlapMultiByObjectType(TArray<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot,
                                  const FCollisionObjectQueryParams& ObjectQueryParams, const FCollisionShape& CollisionShape,
                                  const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;

    // Tick registration, used by FTickFunction.
    void RegisterTickFunction(FTickFunction& Function);
    void UnregisterTickFunction(FTickFunction& Function);

private:
    AActor* SpawnActorChecked(UClass* Class, UClass* Required, const FTransform& Transform, const FActorSpawnParameters& SpawnParameters);
    void SpawnGameMode();
    void RunTickGroup(int32 Group, float DeltaSeconds, float RealDeltaSeconds);
    void CompactTickLists();
    void EndPlayActors(EEndPlayReason::Type Reason);
    // The physics scene's share of the frame (Engine/Physics/WorldCollision.cpp).
    void TickPhysicsScene(float DeltaSeconds);
    void FinishPhysicsFrame();
    void ReleasePhysicsScene();
    mutable FPhysicsScene* PhysicsScene = nullptr;

    FSubsystemCollection<UWorldSubsystem> Subsystems;
    TUniquePtr<FTimerManager> TimerManager;
    FOnActorSpawned OnActorSpawned;
    UGameInstance* OwningGameInstance = nullptr;
    ULevel* CurrentLevel = nullptr;
    TArray<ULevel*> Levels;
    AGameModeBase* AuthorityGameMode = nullptr;
    AGameStateBase* GameState = nullptr;
    TArray<APlayerController*> PlayerControllers;
    TArray<FTickFunction*> TickLists[TG_MAX];
    bool bTickListsDirty = false;
    FString PackageName;
    FString Options;
    ENetMode NetMode = NM_Standalone;
    UNetDriver* NetDriver = nullptr;
    int32 PreCollectHook = 0;
    float GravityZ = -980.f;
    float TimeDilation = 1.f;
    float DeltaTimeSeconds = 0.f;
    double TimeSeconds = 0.0;
    double UnpausedTimeSeconds = 0.0;
    double RealTimeSeconds = 0.0;
    double AudioTimeSeconds = 0.0;
    uint64 FrameCounter = 0;
    bool bPaused = false;
    bool bBegunPlay = false;
    bool bActorsInitialized = false;
    bool bIsTearingDown = false;
    bool bInTick = false;
};
