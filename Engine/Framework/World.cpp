/*
 * Keeps a world running from creation to teardown: it fills levels from registered sources, spawns
 * and destroys actors, and advances clocks, tick functions, physics, timers and networking each
 * frame. Removal comes in two stages. DestroyActor ends play and marks the actor as garbage at
 * once, but its level slot goes only when the level is compacted, at the end of Tick or before a
 * collection outside it. Tick functions work alike: unregistering nulls the slot, and the lists
 * close up after the groups have run, so indices hold during iteration. Flags such as bInTick and
 * bIsTearingDown turn nested or repeated calls away.
 */
#include "Engine/Framework/World.h"
#include "Engine/Framework/Engine.h"
#include "Engine/Net/NetDriver.h"
#include "Engine/Core/Ticker.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/ChildActorComponent.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameMapsSettings.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/LevelLoader.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/TickableGameObject.h"
#include "Engine/Framework/WorldDelegates.h"
#include "Engine/Framework/WorldSubsystem.h"
#include "Engine/Object/ObjectLifetime.h"
#include <algorithm>

KP_IMPLEMENT_CLASS(UWorld)

FWorldDelegates::FOnWorldInitializedActors FWorldDelegates::OnWorldInitializedActors;
FWorldDelegates::FWorldEvent FWorldDelegates::OnWorldBeginTearDown;
FWorldDelegates::FWorldEvent FWorldDelegates::OnPostWorldCreation;
FWorldDelegates::FWorldEvent FWorldDelegates::OnPreWorldFinishDestroy;
FWorldDelegates::FWorldCleanupEvent FWorldDelegates::OnWorldCleanup;
FWorldDelegates::FOnLevelChanged FWorldDelegates::LevelAddedToWorld;
FWorldDelegates::FOnLevelChanged FWorldDelegates::LevelRemovedFromWorld;

DEFINE_LOG_CATEGORY(LogWorld);
DEFINE_LOG_CATEGORY(LogSpawn);

namespace
{
// Shared by every world in the process. A level built in code wins over the loaders, because
// LoadLevelActors looks there first.
struct FLevelSources
{
    // Asked in registration order until one returns true. The pointers are not owned, so a loader
    // must be unregistered before it dies.
    TArray<ILevelLoader*> Loaders;
    // Keyed by short name, so "/Game/Levels/L_World" and "L_World" find the same entry.
    TMap<FString, TFunction<void(UWorld&)>> Built;
};

FLevelSources& LevelSources()
{
    // Built on the first call, so a registration made during static initialisation works whatever
    // order the source files are initialised in.
    static FLevelSources Instance;
    return Instance;
}

// Strips folders and anything from the first dot on. For "/Game/Levels/L_World.L_World" the last
// slash is at 12, so Start is 13; the dot at 20 becomes End, and Mid(13, 7) gives "L_World".
FString ShortLevelName(const FString& Name)
{
    // Cut out of the name in one step: the map's name is asked for every frame, and a short one is made
    // without allocating.
    int32 Slash = INDEX_NONE;
    const int32 Start = Name.FindLastChar('/', Slash) ? Slash + 1 : 0;
    int32 End = Name.Len();
    // Starting after the last slash keeps a dot in a folder name from cutting the result short.
    for (int32 I = Start; I < End; ++I)
        if (Name[I] == '.')
        {
            End = I;
            break;
        }
    return Name.Mid(Start, End - Start);
}
} // namespace

// Made with the object, because GetTimerManager dereferences it without a check and subsystems may
// ask for it while they initialise.
UWorld::UWorld() : TimerManager(MakeUnique<FTimerManager>()) {}

UWorld::~UWorld()
{
    // Zero means that CreateWorld never added a hook, so there is nothing to remove.
    if (PreCollectHook) FObjectLifetime::RemovePreCollectHook(PreCollectHook);
    // Tick functions of actors that outlive this object's bookkeeping must not point back at it.
    for (TArray<FTickFunction*>& List : TickLists)
        for (FTickFunction* F : List)
            if (F) F->RegisteredWorld = nullptr;
    // DestroyWorld makes no such call itself, so the physics scene can outlast teardown until the
    // object is freed.
    ReleasePhysicsScene();
}

// ---- Level sources ---------------------------------------------------------------------------

void UWorld::RegisterLevelLoader(ILevelLoader* Loader)
{
    // A loader registered twice keeps its first place and is asked once.
    if (Loader) LevelSources().Loaders.AddUnique(Loader);
}

void UWorld::UnregisterLevelLoader(ILevelLoader* Loader)
{
    LevelSources().Loaders.Remove(Loader);
}

void UWorld::RegisterBuiltLevel(const FString& LevelName, TFunction<void(UWorld&)> Build)
{
    // Two paths with the same last part share one key: "/Game/A/L_One" and "/Game/B/L_One" are the
    // same built level.
    LevelSources().Built.Add(ShortLevelName(LevelName), std::move(Build));
}

void UWorld::UnregisterBuiltLevel(const FString& LevelName)
{
    LevelSources().Built.Remove(ShortLevelName(LevelName));
}

bool UWorld::HasBuiltLevel(const FString& LevelName)
{
    return LevelSources().Built.Contains(ShortLevelName(LevelName));
}

// ---- Start-up --------------------------------------------------------------------------------

UWorld* UWorld::CreateWorld(EWorldType::Type InWorldType, UGameInstance* InGameInstance, const FString& InMapName, ENetMode InNetMode)
{
    const FString Short = ShortLevelName(InMapName);
    UWorld* World = NewObject<UWorld>(InGameInstance, FName(Short.IsEmpty() ? FString(TEXT("Untitled")) : Short));
    World->WorldType = InWorldType;
    World->OwningGameInstance = InGameInstance;
    World->NetMode = InNetMode;
    // A full path is kept as given; "L_World" becomes "/Game/Levels/L_World". An empty name leaves
    // just the folder, so GetMapName returns an empty string although the object is called
    // "Untitled".
    World->PackageName = InMapName.StartsWith(TEXT("/")) ? InMapName : FString(TEXT("/Game/Levels/")) + Short;
    World->PersistentLevel = NewObject<ULevel>(World, FName(TEXT("PersistentLevel")));
    World->PersistentLevel->OwningWorld = World;
    // The persistent level stays at index 0: AddLevel appends and RemoveLevel refuses to take it
    // out.
    World->Levels.Add(World->PersistentLevel);
    // Listeners get a world with its name, net mode and persistent level set, but its subsystems
    // are not initialised yet.
    FWorldDelegates::OnPostWorldCreation.Broadcast(World);

    // Its destroyed actors leave its levels before any collection frees them, whoever collects.
    TWeakObjectPtr<UWorld> Weak(World);
    // The weak pointer lets the hook outlive the world without keeping it alive or reaching into
    // freed memory.
    World->PreCollectHook = FObjectLifetime::AddPreCollectHook([Weak]() {
        UWorld* Self = Weak.Get(true);
        // During a tick the actor arrays may be in the middle of a walk, so they must not shrink.
        // Tick compacts them itself just before its own collection.
        if (!Self || Self->bInTick) return;
        for (ULevel* Level : Self->Levels)
            if (Level) Level->CompactActors();
    });
    World->Subsystems.Initialize(World);
    // A second pass, so that in PostInitialize a subsystem can look up another one whatever order
    // they were initialised in.
    for (USubsystem* Subsystem : World->Subsystems.GetSubsystems())
        static_cast<UWorldSubsystem*>(Subsystem)->PostInitialize();
    return World;
}

bool UWorld::LoadLevelActors(const FString& LevelName)
{
    FLevelSources& Sources = LevelSources();
    // Built levels are looked up by short name, while the loaders below receive the name exactly
    // as the caller gave it.
    if (const TFunction<void(UWorld&)>* Build = Sources.Built.Find(ShortLevelName(LevelName)))
    {
        (*Build)(*this);
        MarkNetStartupActors();
        return true;
    }
    for (ILevelLoader* Loader : Sources.Loaders)
        if (Loader->LoadLevelActors(*this, LevelName)) return MarkNetStartupActors(), true;
    // A missing level is not fatal: the world stays usable, and the caller learns of it from the
    // false result.
    UE_LOG(LogWorld, Warning, TEXT("No level named %s was found; opening an empty world"), *LevelName);
    return false;
}

// Walks all levels, not just the one loaded, so whatever is in them by now is marked. In the
// documented start-up order the game mode is spawned later and stays unmarked.
void UWorld::MarkNetStartupActors()
{
    // What the level placed is matched by name between server and clients.
    for (ULevel* Level : Levels)
        for (AActor* Actor : Level->Actors)
            if (Actor) Actor->bNetStartup = true;
}

bool UWorld::Listen(const FURL& InURL, const FString& MultiHome, FString* OutError)
{
    // One driver per world: a second call fails without touching the first or filling OutError.
    if (NetDriver) return false;
    UNetDriver* Driver = NewObject<UNetDriver>(this, FName(TEXT("GameNetDriver")));
    FString Error;
    if (!Driver->InitListen(this, InURL, Error, MultiHome))
    {
        UE_LOG(LogWorld, Error, TEXT("Listen failed: %s"), *Error);
        if (OutError) *OutError = Error;
        Driver->Shutdown();
        // NetDriver has not been assigned at this point, so listeners must use the driver passed
        // to them rather than ask the world.
        if (GEngine) GEngine->BroadcastNetworkFailure(this, Driver, ENetworkFailure::NetDriverListenFailure, Error);
        return false;
    }
    // Assigned only once listening has succeeded, so Tick does not pump a driver that failed to
    // open.
    NetDriver = Driver;
    // A world already marked as another kind of server, such as a dedicated one, keeps its mode.
    if (NetMode == NM_Standalone || NetMode == NM_Client) NetMode = NM_ListenServer;
    return true;
}

void UWorld::InitializeActorsForPlay(const FString& InOptions)
{
    if (bActorsInitialized) return;
    // Stored first, because SpawnGameMode reads the game mode's class from these options.
    Options = InOptions;
    // Clients get their game state from the server and have no game mode.
    if (IsGameWorld() && NetMode != NM_Client) SpawnGameMode();
    // Set after the game mode is spawned, so AreActorsInitialized is still false inside InitGame
    // but true for the listeners below.
    bActorsInitialized = true;
    FWorldDelegates::OnWorldInitializedActors.Broadcast(FActorsInitializedParams(this));
}

// Picks the class from the first source that gives one: the "game" option, the level's override,
// the project default, then AGameModeBase. A class that fails to load counts as not given and
// falls through to the next source.
void UWorld::SpawnGameMode()
{
    UClass* GameModeClass = nullptr;
    const FString FromOptions = UGameplayStatics::ParseOption(Options, TEXT("game"));
    if (!FromOptions.IsEmpty()) GameModeClass = StaticLoadClass(AGameModeBase::StaticClass(), nullptr, *FromOptions);
    if (!GameModeClass) GameModeClass = GameModeOverride;
    if (!GameModeClass) GameModeClass = UGameMapsSettings::GetGlobalDefaultGameModeClass();
    if (!GameModeClass || !GameModeClass->IsChildOf(AGameModeBase::StaticClass())) GameModeClass = AGameModeBase::StaticClass();
    // The game instance has the last word, after the check above. SpawnActor checks its answer
    // again, and an unsuitable class leaves the world without a game mode, in which case BeginPlay
    // starts the actors directly.
    if (OwningGameInstance) GameModeClass = OwningGameInstance->OverrideGameModeClass(GameModeClass, GetMapName(), Options, FString());

    FActorSpawnParameters Params;
    // Deferred so that InitGame runs before FinishSpawning completes the actor.
    Params.bDeferConstruction = true;
    AGameModeBase* GameMode = SpawnActor<AGameModeBase>(GameModeClass, Params);
    if (!GameMode) return;
    // Set before InitGame so that code called from there can already find the mode through
    // GetAuthGameMode.
    AuthorityGameMode = GameMode;
    FString Error;
    GameMode->InitGame(GetMapName(), Options, Error);
    // An error is only reported; the game mode is still finished and used.
    if (!Error.IsEmpty()) UE_LOG(LogWorld, Warning, TEXT("InitGame: %s"), *Error);
    GameMode->FinishSpawning(FTransform::Identity);
}

void UWorld::BeginPlay()
{
    if (bBegunPlay) return;
    // Subsystems hear of the start before this call lets any actor begin play.
    for (USubsystem* Subsystem : Subsystems.GetSubsystems())
        static_cast<UWorldSubsystem*>(Subsystem)->OnWorldBeginPlay(*this);
    // With a game mode, the start of play is its decision, so bBegunPlay may still be false when
    // this returns. NotifyBeginPlay is what sets it.
    if (AuthorityGameMode) AuthorityGameMode->StartPlay();
    else NotifyBeginPlay();
}

void UWorld::NotifyBeginPlay()
{
    if (bBegunPlay) return;
    // Level by level, in list order: placed actors first, then the spawned ones. Actors spawned during
    // someone's BeginPlay are appended and reached by this same walk.
    for (int32 L = 0; L < Levels.Num(); ++L)
    {
        ULevel* Level = Levels[L];
        // Num is read again on each pass and the actor fetched by index, because a spawn inside
        // BeginPlay can grow the array and move its storage.
        for (int32 i = 0; i < Level->Actors.Num(); ++i)
        {
            AActor* Actor = Level->Actors[i];
            if (Actor && !Actor->IsActorBeingDestroyed() && !Actor->HasActorBegunPlay()) Actor->DispatchBeginPlay();
        }
    }
    // Set after the walk, so HasBegunPlay is still false while these actors run their BeginPlay.
    bBegunPlay = true;
}

// ---- Teardown --------------------------------------------------------------------------------

void UWorld::EndPlayActors(EEndPlayReason::Type Reason)
{
    for (int32 L = 0; L < Levels.Num(); ++L)
    {
        // Walks a copy, so an EndPlay handler that changes the level's list cannot disturb the
        // loop. Actors already being destroyed are skipped, since DestroyActor sends them their
        // own end of play.
        TArray<AActor*> Actors = Levels[L]->Actors;
        for (AActor* Actor : Actors)
            if (Actor && !Actor->IsActorBeingDestroyed()) Actor->RouteEndPlay(Reason);
    }
}

void UWorld::DestroyWorld(EEndPlayReason::Type Reason)
{
    if (bIsTearingDown) return;
    FWorldDelegates::OnWorldBeginTearDown.Broadcast(this);
    // From here on SpawnActorChecked refuses to spawn and Tick returns at once. The broadcast
    // above still runs with spawning allowed.
    bIsTearingDown = true;
    // Comes before the driver, subsystems and timers are shut down, so EndPlay code can still use
    // them.
    EndPlayActors(Reason);
    if (NetDriver)
    {
        NetDriver->Shutdown();
        NetDriver->SetWorld(nullptr);
        NetDriver->MarkAsGarbage();
        NetDriver = nullptr;
    }
    Subsystems.Deinitialize();
    TimerManager->ClearAll();
    FWorldDelegates::OnWorldCleanup.Broadcast(this, true, true);
    for (TArray<FTickFunction*>& List : TickLists)
    {
        // Clearing the back-pointer makes a later UnregisterTickFunction return at its first
        // check, so components torn down afterwards do no harm.
        for (FTickFunction* F : List)
            if (F) F->RegisteredWorld = nullptr, F->RegisteredIndex = INDEX_NONE;
        List.Reset();
    }
    // End of play has been sent already, so actors are only marked here; Destroyed and OnDestroyed
    // are not raised for them.
    for (ULevel* Level : Levels)
        for (AActor* Actor : Level->Actors)
            if (Actor) Actor->MarkAsGarbage();
    PlayerControllers.Reset();
    AuthorityGameMode = nullptr;
    GameState = nullptr;
    FWorldDelegates::OnPreWorldFinishDestroy.Broadcast(this);
    MarkAsGarbage();
}

// ---- Names and settings ----------------------------------------------------------------------

FString UWorld::GetMapName() const
{
    return ShortLevelName(PackageName);
}

// For "/Game/Levels/UEDPIE_0_L_World", Start is 13 and the tail is "UEDPIE_0_L_World". End moves
// from 7 to 8 over the digit, the instance is 0, and the result is "/Game/Levels/L_World".
FString UWorld::RemovePIEPrefix(const FString& Source, int32* OutPIEInstanceID)
{
    static const FString Prefix = TEXT("UEDPIE_");
    if (OutPIEInstanceID) *OutPIEInstanceID = INDEX_NONE;
    // The prefix may follow a path: "/Game/Levels/UEDPIE_0_L_World".
    int32 Slash = INDEX_NONE;
    Source.FindLastChar('/', Slash);
    // With no slash, Slash is INDEX_NONE (-1), so Start becomes 0 and the whole name is examined.
    const int32 Start = Slash + 1;
    const FString Tail = Source.Mid(Start);
    if (!Tail.StartsWith(Prefix, ESearchCase::CaseSensitive)) return Source;
    int32 End = Prefix.Len();
    while (End < Tail.Len() && FChar::IsDigit(Tail[End])) ++End;
    // At least one digit and then an underscore are required. "UEDPIE_L_World" comes back
    // unchanged, with the instance left at INDEX_NONE.
    if (End == Prefix.Len() || End >= Tail.Len() || Tail[End] != '_') return Source;
    if (OutPIEInstanceID) *OutPIEInstanceID = FCString::Atoi(*Tail.Mid(Prefix.Len(), End - Prefix.Len()));
    return Source.Left(Start) + Tail.Mid(End + 1);
}

void UWorld::SetGlobalTimeDilation(float InTimeDilation)
{
    // The lower bound keeps game time moving forward: asking for 0 gives 0.0001. Stopping time is
    // the job of SetPaused.
    TimeDilation = std::clamp(InTimeDilation, 0.0001f, 20.f);
}

// ---- Actors ----------------------------------------------------------------------------------

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
    return SpawnActorChecked(Class, AActor::StaticClass(), Transform ? *Transform : FTransform::Identity, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation, const FActorSpawnParameters& SpawnParameters)
{
    const FTransform Transform(Rotation ? *Rotation : FRotator(0, 0, 0), Location ? *Location : FVector(0, 0, 0));
    return SpawnActorChecked(Class, AActor::StaticClass(), Transform, SpawnParameters);
}

// The SpawnActor overloads all end here. Checking against Required is what makes the static_cast
// in the templates valid. Failures give null, so callers must test the result.
AActor* UWorld::SpawnActorChecked(UClass* Class, UClass* Required, const FTransform& Transform, const FActorSpawnParameters& SpawnParameters)
{
    if (!Class)
    {
        UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because no class was specified"));
        return nullptr;
    }
    if (!Class->IsChildOf(AActor::StaticClass()) || (Required && !Class->IsChildOf(Required)))
    {
        UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because %s is not a %s"), *Class->GetName(), Required ? *Required->GetName() : "Actor");
        return nullptr;
    }
    if (Class->IsAbstract())
    {
        UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because class %s is abstract"), *Class->GetName());
        return nullptr;
    }
    if (bIsTearingDown)
    {
        UE_LOG(LogSpawn, Warning, TEXT("SpawnActor failed because the world is being torn down"));
        return nullptr;
    }
    ULevel* Level = SpawnParameters.OverrideLevel ? SpawnParameters.OverrideLevel : GetCurrentLevel();
    // A requested name must be free within the target level only. An actor already being destroyed
    // no longer holds its name, so a replacement can take it in the same frame.
    if (!SpawnParameters.Name.IsNone())
    {
        for (const AActor* Existing : Level->Actors)
        {
            if (Existing && !Existing->IsActorBeingDestroyed() && Existing->GetFName() == SpawnParameters.Name)
            {
                UE_LOG(LogSpawn, Error, TEXT("SpawnActor failed because an actor named %s already exists"), *SpawnParameters.Name.ToString());
                return nullptr;
            }
        }
    }
    AActor* Actor = NewObject<AActor>(Level, Class, SpawnParameters.Name);
    if (!Actor) return nullptr;
    // Listed before it is initialised, so code run by the steps below can already find it in its
    // level.
    Level->Actors.Add(Actor);
    // Undefined keeps the class's own setting. The override goes in before initialisation so that
    // later spawn steps can see it.
    if (SpawnParameters.SpawnCollisionHandlingOverride != ESpawnActorCollisionHandlingMethod::Undefined)
        Actor->SpawnCollisionHandlingMethod = SpawnParameters.SpawnCollisionHandlingOverride;
    Actor->PostSpawnInitialize(Transform, SpawnParameters.Owner, SpawnParameters.Instigator);
    // A deferred actor stays unfinished until the caller runs FinishSpawning, as SpawnGameMode
    // does.
    if (!SpawnParameters.bDeferConstruction) Actor->FinishSpawning(Transform);
    return Actor;
}

bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool bShouldModifyLevel)
{
    if (!Actor) return false;
    // Also stops recursion: an EndPlay or OnDestroyed handler that destroys the same actor again
    // gets true and nothing runs twice.
    if (Actor->IsActorBeingDestroyed()) return true;
    Actor->bActorIsBeingDestroyed = true;
    AActor::NoteActorDestroyed();
    // The driver is told before EndPlay runs, while the actor still has its components and
    // attachments.
    if (NetDriver) NetDriver->NotifyActorDestroyed(Actor);
    Actor->RouteEndPlay(EEndPlayReason::Destroyed);
    Actor->Destroyed();
    Actor->OnDestroyed.Broadcast(Actor);

    // Actors attached to this one stay where they are.
    TArray<AActor*> Attached;
    Actor->GetAttachedActors(Attached);
    // A child whose ParentComponent belongs to this actor is left attached; the others are let go
    // and keep their world transform.
    for (AActor* Child : Attached)
        if (Child->ParentComponent == nullptr || Child->ParentComponent->GetOwner() != Actor)
            Child->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
    Actor->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);

    Actor->UnregisterAllComponents();
    // Covers this world's timers only; those set on the game instance's manager are not cleared
    // here.
    TimerManager->ClearAllTimersForObject(Actor);
    if (APlayerController* PC = Cast<APlayerController>(Actor)) RemoveController(PC);
    // The object is only marked. Its slot goes at the next CompactActors and its memory at a later
    // collection, so loops over the level's actors stay valid.
    Actor->MarkAsGarbage();
    return true;
}

// ---- Levels and players ----------------------------------------------------------------------

void UWorld::AddLevel(ULevel* Level)
{
    if (!Level || Levels.Contains(Level)) return;
    Level->OwningWorld = this;
    Levels.Add(Level);
    FWorldDelegates::LevelAddedToWorld.Broadcast(Level, this);
}

void UWorld::RemoveLevel(ULevel* Level)
{
    if (!Level || Level == PersistentLevel || !Levels.Contains(Level)) return;
    Levels.Remove(Level);
    // Null makes GetCurrentLevel fall back to the persistent level, so new actors do not land in
    // the removed one.
    if (CurrentLevel == Level) CurrentLevel = nullptr;
    FWorldDelegates::LevelRemovedFromWorld.Broadcast(Level, this);
}

APlayerController* UWorld::GetFirstPlayerController() const
{
    return PlayerControllers.IsEmpty() ? nullptr : PlayerControllers[0];
}

APlayerController* UWorld::GetPlayerControllerByIndex(int32 Index) const
{
    return PlayerControllers.IsValidIndex(Index) ? PlayerControllers[Index] : nullptr;
}

void UWorld::AddController(APlayerController* Controller)
{
    if (Controller) PlayerControllers.AddUnique(Controller);
}

void UWorld::RemoveController(APlayerController* Controller)
{
    PlayerControllers.Remove(Controller);
}

// ---- Ticking ---------------------------------------------------------------------------------

void UWorld::RegisterTickFunction(FTickFunction& Function)
{
    // An out-of-range group is moved to the nearest valid one, since it is used as an array index.
    const int32 Group = std::clamp<int32>(Function.TickGroup, 0, TG_MAX - 1);
    Function.RegisteredWorld = this;
    Function.RegisteredGroup = Group;
    // Read before the Add, so it equals the slot the function is about to get. The list holds a
    // bare pointer: the function must unregister before it is destroyed or moved.
    Function.RegisteredIndex = TickLists[Group].Num();
    TickLists[Group].Add(&Function);
}

void UWorld::UnregisterTickFunction(FTickFunction& Function)
{
    if (Function.RegisteredWorld != this) return;
    TArray<FTickFunction*>& List = TickLists[Function.RegisteredGroup];
    // The remembered index finds the slot without a search; the scan below is the fallback if it
    // no longer matches. The slot is nulled rather than removed, so a running RunTickGroup neither
    // skips nor repeats a neighbour.
    if (List.IsValidIndex(Function.RegisteredIndex) && List[Function.RegisteredIndex] == &Function)
        List[Function.RegisteredIndex] = nullptr;
    else if (int32 Found = List.Find(&Function); Found != INDEX_NONE)
        List[Found] = nullptr;
    Function.RegisteredWorld = nullptr;
    Function.RegisteredIndex = INDEX_NONE;
    bTickListsDirty = true;
}

void UWorld::CompactTickLists()
{
    if (!bTickListsDirty) return;
    for (TArray<FTickFunction*>& List : TickLists)
    {
        List.RemoveAll([](FTickFunction* F) { return F == nullptr; });
        // Closing the gaps shifts entries, so indices are written again: in [A, null, B], B moves
        // from 2 to 1.
        for (int32 i = 0; i < List.Num(); ++i) List[i]->RegisteredIndex = i;
    }
    bTickListsDirty = false;
}

void UWorld::RunTickGroup(int32 Group, float DeltaSeconds, float RealDeltaSeconds)
{
    TArray<FTickFunction*>& List = TickLists[Group];
    const ELevelTick TickType = bPaused ? LEVELTICK_PauseTick : LEVELTICK_All;
    // Functions registered during this group start next frame.
    const int32 Count = List.Num();
    // The count is fixed beforehand, so additions to this group wait, while a function registered
    // into a later group still runs this frame.
    for (int32 i = 0; i < Count; ++i)
    {
        FTickFunction* F = List[i];
        if (!F || !F->IsTickFunctionEnabled()) continue;
        if (bPaused && !F->bTickEvenWhenPaused) continue;
        float TickDelta = DeltaSeconds;
        if (F->TickInterval > 0.f)
        {
            // Intervals are counted in the dilated time passed in. With an interval and CoolDown
            // of 0.1 and frames of 0.04, CoolDown goes 0.06, 0.02, -0.02; the third frame runs
            // with a delta of 0.12 and CoolDown becomes 0.08.
            F->TimeSinceLastTick += DeltaSeconds;
            F->CoolDown -= DeltaSeconds;
            // A little slack, so that an interval made of whole frames is not missed by rounding.
            if (F->CoolDown > 1e-5f) continue;
            // A long frame gives one call with all the time gathered, not several: 0.35 s against
            // a 0.1 s interval runs once with 0.35.
            TickDelta = F->TimeSinceLastTick;
            F->TimeSinceLastTick = 0.f;
            while (F->CoolDown <= 1e-5f) F->CoolDown += F->TickInterval;
        }
        F->ExecuteTick(TickDelta, TickType);
    }
}

void UWorld::Tick(float DeltaSeconds)
{
    // Refuses a nested tick, which would advance the clocks twice and compact lists that the outer
    // tick is still walking.
    if (bIsTearingDown || bInTick) return;
    bInTick = true;
    // A negative step counts as zero, so the clocks never run backwards.
    const float RealDelta = std::max(0.f, DeltaSeconds);
    // A real step of 0.02 at a dilation of 0.5 gives 0.01 s of game time.
    const float Dilated = RealDelta * TimeDilation;
    DeltaTimeSeconds = Dilated;
    RealTimeSeconds += RealDelta;
    UnpausedTimeSeconds += Dilated;
    if (!bPaused)
    {
        TimeSeconds += Dilated;
        AudioTimeSeconds += Dilated;
    }
    ++FrameCounter;
    // Only the game instance's current world runs the game instance's share of the frame.
    const bool bPrimary = !OwningGameInstance || OwningGameInstance->GetWorld() == this;
    // What the peers sent arrives before anything ticks.
    if (NetDriver) NetDriver->TickDispatch(RealDelta);

    static constexpr ETickingGroup Groups[] = {TG_PrePhysics, TG_StartPhysics, TG_DuringPhysics, TG_EndPhysics,
                                               TG_PostPhysics, TG_PostUpdateWork, TG_LastDemotable, TG_NewlySpawned};
    for (ETickingGroup Group : Groups)
    {
        RunTickGroup(Group, Dilated, RealDelta);
        // Physics advances between the first two groups, so PrePhysics functions can prepare its
        // input. It is called while paused too.
        if (Group == TG_PrePhysics) TickPhysicsScene(Dilated);
    }
    FinishPhysicsFrame();

    FTickableGameObject::TickObjects(this, Dilated, bPaused);
    // Objects tied to no world are ticked by the primary world alone, or they would run once for
    // each world in a frame. They get undilated time.
    if (bPrimary) FTickableGameObject::TickObjects(nullptr, RealDelta, bPaused);

    if (!bPaused) TimerManager->Tick(Dilated);
    // Shared by the instance's worlds, so just the primary one advances it, with real time and
    // even while paused.
    if (bPrimary && OwningGameInstance) OwningGameInstance->GetTimerManager().Tick(RealDelta);
    if (bPrimary) FTSTicker::GetCoreTicker().Tick(RealDelta);
    // Replication and sending, once the frame's changes are made.
    if (NetDriver && !bIsTearingDown) NetDriver->TickFlush(RealDelta);

    // Deferred kills.
    for (ULevel* Level : Levels) Level->CompactActors();
    CompactTickLists();
    // Must follow the compaction above: levels have to drop destroyed actors before their memory
    // is freed. The pre-collect hook skips this world because bInTick is still set.
    FObjectLifetime::CollectGarbage();
    bInTick = false;
}
