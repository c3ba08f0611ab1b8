/*
 * Drives each streamed level through its states by comparing what was asked for with what is
 * currently true. The setters only store flags; UpdateStreamingState, called from Tick or from the
 * flush at the end, reads them and runs Load, Show, Hide and Unload. A file-wide list holds the
 * live streaming objects, so a world's levels can be found without the world keeping its own list.
 * Load only creates an empty ULevel; the actors are spawned at the first Show and kept through
 * later hides until Unload destroys them.
 */
#include "Engine/Framework/LevelStreaming.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/EngineLog.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/LevelFileLoader.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(ULevelStreaming)

namespace
{
// The list is allocated once and never freed, so an object destroyed late in shutdown can still
// take itself out of it.
TArray<ULevelStreaming*>& AllStreamingLevels()
{
    static auto* Levels = new TArray<ULevelStreaming*>();
    return *Levels;
}

// Actors whose root is not attached to another actor: the ones a level transform moves.
bool IsTopLevel(const AActor* Actor)
{
    // Attached actors follow their parent, so moving them as well would apply the level transform
    // to them twice.
    const USceneComponent* Root = Actor->GetRootComponent();
    return Root && !Root->GetAttachParent();
}
} // namespace

// Returns a fresh array, which lets callers update levels while looping even though an update may
// remove an entry from the shared list.
TArray<ULevelStreaming*> ULevelStreaming::GetStreamingLevels(const UWorld* World)
{
    TArray<ULevelStreaming*> Result;
    for (ULevelStreaming* Level : AllStreamingLevels())
        if (IsValid(Level) && Level->GetWorld() == World && Level->State != ELevelStreamingState::Removed) Result.Add(Level);
    return Result;
}

void ULevelStreaming::PostInitProperties()
{
    Super::PostInitProperties();
    // Templates stay out of the list, as they stand for defaults and never stream.
    if (!IsTemplate()) AllStreamingLevels().Add(this);
}

void ULevelStreaming::BeginDestroy()
{
    // After a requested removal the entry is already gone; this covers objects destroyed by
    // another route.
    AllStreamingLevels().Remove(this);
    Super::BeginDestroy();
}

bool ULevelStreaming::HasLoadRequestPending() const
{
    if (State == ELevelStreamingState::Removed) return false;
    // A failed level that is still wanted counts as settled, so code waiting on this does not wait
    // forever. Once it is no longer wanted, the pending step is the return to Unloaded.
    if (State == ELevelStreamingState::FailedToLoad) return !bShouldBeLoaded;
    const bool bWantVisible = bShouldBeLoaded && bShouldBeVisible && !bRequestingUnloadAndRemoval;
    const bool bWantLoaded = bShouldBeLoaded && !bRequestingUnloadAndRemoval;
    // With both flags set and state LoadedNotVisible, loaded matches (true, true) but visible does
    // not (false, true), so the result is true.
    return IsLevelLoaded() != bWantLoaded || IsLevelVisible() != bWantVisible || bRequestingUnloadAndRemoval;
}

bool ULevelStreaming::UpdateStreamingState()
{
    UWorld* World = GetWorld();
    if (IsTemplate() || !World || World->IsTearingDown() || State == ELevelStreamingState::Removed) return false;
    const ELevelStreamingState Before = State;
    // Both wishes are worked out once, before any step runs. A flag changed by a delegate handler
    // during a step therefore takes effect on the next call.
    const bool bWantLoaded = bShouldBeLoaded && !bRequestingUnloadAndRemoval;
    const bool bWantVisible = bWantLoaded && bShouldBeVisible;

    // The order of these checks lets one call go the whole way. A wanted level passes Load then
    // Show; a visible one to be removed passes Hide, Unload and Removed. Hide must come before
    // Unload, because Unload is only entered from LoadedNotVisible.
    if (State == ELevelStreamingState::Unloaded && bWantLoaded) Load();
    if (State == ELevelStreamingState::LoadedNotVisible && bWantVisible) Show();
    if (State == ELevelStreamingState::LoadedVisible && !bWantVisible) Hide();
    if (State == ELevelStreamingState::LoadedNotVisible && !bWantLoaded) Unload();
    // A failed level may be asked for again once it was let go.
    if (State == ELevelStreamingState::FailedToLoad && !bWantLoaded) State = ELevelStreamingState::Unloaded;
    if (bRequestingUnloadAndRemoval && State == ELevelStreamingState::Unloaded)
    {
        State = ELevelStreamingState::Removed;
        AllStreamingLevels().Remove(this);
        MarkAsGarbage();
    }
    // False means the level has settled, which is what ends the flush loop early.
    return State != Before;
}

void ULevelStreaming::Load()
{
    UWorld* World = GetWorld();
    const FString Name = GetWorldAssetPackageName();
    // A level can come from a file or from code, so it fails only when neither source knows the
    // name.
    if (!FLevelFileLoader::DoesLevelFileExist(Name) && !UWorld::HasBuiltLevel(Name))
    {
        UE_LOG(LogWorld, Warning, TEXT("Streaming level %s failed to load: no such level"), *Name);
        State = ELevelStreamingState::FailedToLoad;
        return;
    }
    LoadedLevel = NewObject<ULevel>(World, GetFName());
    LoadedLevel->OwningWorld = World;
    LoadedLevel->bIsVisible = false;
    bActorsSpawned = false;
    // The state is set before the broadcast, here and in the other steps, so handlers that query
    // this object see the step as done.
    State = ELevelStreamingState::LoadedNotVisible;
    OnLevelLoaded.Broadcast();
}

void ULevelStreaming::Show()
{
    UWorld* World = GetWorld();
    World->AddLevel(LoadedLevel);
    LoadedLevel->bIsVisible = true;
    if (!bActorsSpawned)
    {
        bActorsSpawned = true;
        const FString Name = GetWorldAssetPackageName();
        if (UWorld::HasBuiltLevel(Name))
        {
            // A level built in code spawns into the world's current level; its actors are moved after.
            ULevel* Previous = World->GetCurrentLevel() == World->PersistentLevel ? nullptr : World->GetCurrentLevel();
            // The current level is switched only while the actors spawn, then put back so later
            // spawns do not land in this level.
            World->SetCurrentLevel(LoadedLevel);
            World->LoadLevelActors(Name);
            World->SetCurrentLevel(Previous);
            // The actor's own transform comes first and the level's after it: without rotation or
            // scale, an actor at X 200 in a level placed at X 1000 ends at 1200. File levels skip
            // this loop because SpawnLevelActors takes the transform itself.
            if (!LevelTransform.Equals(FTransform::Identity))
                for (AActor* Actor : TArray<AActor*>(LoadedLevel->Actors))
                    if (Actor && IsTopLevel(Actor)) Actor->SetActorTransform(Actor->GetActorTransform() * LevelTransform);
        }
        else
        {
            FLevelFileLoader::SpawnLevelActors(*World, LoadedLevel, Name, LevelTransform);
        }
    }
    else
    {
        // Shown again: the actors kept their state while hidden and begin play anew.
        for (AActor* Actor : TArray<AActor*>(LoadedLevel->Actors))
        {
            if (!Actor || Actor->IsActorBeingDestroyed()) continue;
            // Undoes Hide in reverse order: components are registered first so that BeginPlay
            // finds them in place.
            Actor->RegisterAllComponents();
            // If the world has not begun play, beginning here would be too early.
            if (World->HasBegunPlay()) Actor->DispatchBeginPlay();
        }
    }
    State = ELevelStreamingState::LoadedVisible;
    OnLevelShown.Broadcast();
}

void ULevelStreaming::Hide()
{
    UWorld* World = GetWorld();
    // Loops over a copy, since EndPlay code may destroy or spawn actors and change the level's own
    // list.
    for (AActor* Actor : TArray<AActor*>(LoadedLevel->Actors))
    {
        if (!Actor || Actor->IsActorBeingDestroyed()) continue;
        // Play ends while the components are still registered, so EndPlay code can still use them.
        Actor->RouteEndPlay(EEndPlayReason::RemovedFromWorld);
        Actor->UnregisterAllComponents();
    }
    LoadedLevel->CompactActors();
    World->RemoveLevel(LoadedLevel);
    LoadedLevel->bIsVisible = false;
    State = ELevelStreamingState::LoadedNotVisible;
    OnLevelHidden.Broadcast();
}

void ULevelStreaming::Unload()
{
    UWorld* World = GetWorld();
    for (AActor* Actor : TArray<AActor*>(LoadedLevel->Actors))
        if (Actor && !Actor->IsActorBeingDestroyed()) World->DestroyActor(Actor);
    LoadedLevel->Actors.Reset();
    LoadedLevel->NoteActorsReordered();
    LoadedLevel->MarkAsGarbage();
    LoadedLevel = nullptr;
    // Clearing this makes the next Show spawn the actors anew, whereas a level that was merely
    // hidden gets its old ones back.
    bActorsSpawned = false;
    State = ELevelStreamingState::Unloaded;
    OnLevelUnloaded.Broadcast();
}

// ---- Blocking flush ---------------------------------------------------------------------------

void UGameplayStatics::FlushLevelStreaming(const UObject* WorldContextObject)
{
    UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    if (!World) return;
    // A level shown during the flush may ask for more streaming; a few passes settle everything.
    for (int32 Pass = 0; Pass < 8; ++Pass)
    {
        bool bChanged = false;
        // The list is fetched again in each pass, so levels created by the previous pass are
        // included. The |= still updates every level after one has changed. The limit of 8 passes
        // stops handlers that keep flipping flags from looping forever.
        for (ULevelStreaming* Level : ULevelStreaming::GetStreamingLevels(World)) bChanged |= Level->UpdateStreamingState();
        if (!bChanged) break;
    }
}
