/*
 * Keeps the state of bins, drop-offs and scrapyards per level, together with weather and random
 * events, and carries it between the running world and the save object. Initialize copies the
 * loaded save into members; SaveWorldState, run on each save request, refreshes those members from
 * the world and writes them back. Weather and events are restored when a world's actors are
 * initialized, whereas the other actors are restored one at a time through the ApplySaved
 * functions. Those look up the level by its short name and the actor by its own name, after
 * ClaimRestore has made sure the actor is restored only once.
 */
#include "Kelpmoor/Framework/WorldStateSaveSubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/Level.h"
#include "Engine/Framework/LevelStreaming.h"
#include "Engine/Framework/World.h"
#include "Engine/Framework/WorldDelegates.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Events/RandomEventSubsystem.h"
#include "Kelpmoor/Framework/MainMenuCheck.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/Sites/Scrapyard.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/World/WeatherSubsystem.h"

KP_IMPLEMENT_CLASS(UWorldStateSaveSubsystem)

namespace
{
// The package a level was loaded from: the map's for the persistent level, the streaming entry's for a
// streamed one.
FString LevelPackageName(const ULevel* Level)
{
    const UWorld* World = Level ? Level->GetWorld() : nullptr;
    if (!World)
        return FString();
    if (Level == World->PersistentLevel)
        return World->GetPackageName();
    for (const ULevelStreaming* Streaming : ULevelStreaming::GetStreamingLevels(World))
        if (Streaming && Streaming->GetLoadedLevel() == Level)
            return Streaming->GetWorldAssetPackageName();
    return FString();
}

// The persistent level and every loaded sub-level, shown or hidden (a hidden one keeps its actors).
TArray<const ULevel*> LoadedLevels(const UWorld* World)
{
    TArray<const ULevel*> Levels;
    for (const ULevel* Level : World->GetLevels())
        Levels.AddUnique(Level);
    // The streaming entries are walked as well to reach hidden levels; AddUnique keeps a level
    // found in both lists from being captured twice.
    for (const ULevelStreaming* Streaming : ULevelStreaming::GetStreamingLevels(World))
        if (Streaming && Streaming->GetLoadedLevel())
            Levels.AddUnique(Streaming->GetLoadedLevel());
    return Levels;
}

bool IsGameWorld(const UWorld* World)
{
    return World && World->IsGameWorld();
}
} // namespace

UWorldStateSaveSubsystem* UWorldStateSaveSubsystem::Get(const UObject* WorldContext)
{
    const UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    const UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
    return GameInstance ? GameInstance->GetSubsystem<UWorldStateSaveSubsystem>() : nullptr;
}

FString UWorldStateSaveSubsystem::MakeLevelKey(const ULevel* Level)
{
    const FString Package = LevelPackageName(Level);
    if (Package.IsEmpty())
        return FString();
    // /Game/Maps/UEDPIE_0_Town becomes Town, so play in the editor and in the game share one
    // entry. The folder is dropped, so maps with the same short name share one too.
    int32 Slash = INDEX_NONE;
    const FString Short = Package.FindLastChar('/', Slash) ? Package.Mid(Slash + 1) : Package;
    return UWorld::RemovePIEPrefix(Short);
}

// ---- Lifecycle -------------------------------------------------------------------------------

void UWorldStateSaveSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // Brings the save subsystem up first, so its data can be read here. With no save object the
    // members keep their defaults, and save requests are still listened to.
    if (USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>())
    {
        if (const USorvoSaveGame* Loaded = Save->LoadSaveGameObject())
        {
            WorldData = Loaded->WorldData;
            RandomEventState = Loaded->RandomEventData;
            WeatherState = Loaded->WeatherData;
        }
        SaveRequestHandle = Save->OnSaveRequested.AddUObject(this, &ThisClass::SaveWorldState);
    }
    ActorsInitializedHandle =
        FWorldDelegates::OnWorldInitializedActors.AddUObject(this, &ThisClass::HandleWorldActorsInitialized);
}

void UWorldStateSaveSubsystem::Deinitialize()
{
    const UGameInstance* GameInstance = GetGameInstance();
    // The save subsystem may be gone already. The world delegate is global and outlives this
    // object, so its binding has to be taken off here.
    if (USorvoSaveSubsystem* Save = GameInstance ? GameInstance->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
        Save->OnSaveRequested.Remove(SaveRequestHandle);
    SaveRequestHandle.Reset();
    FWorldDelegates::OnWorldInitializedActors.Remove(ActorsInitializedHandle);
    ActorsInitializedHandle.Reset();
    Super::Deinitialize();
}

// ---- Saving ----------------------------------------------------------------------------------

void UWorldStateSaveSubsystem::SaveWorldState()
{
    const UGameInstance* GameInstance = GetGameInstance();
    UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
    USorvoSaveSubsystem* Save = GameInstance ? GameInstance->GetSubsystem<USorvoSaveSubsystem>() : nullptr;
    // Nothing is captured in the main menu, so the menu's world does not replace the stored
    // weather and events.
    if (!IsGameWorld(World) || !Save || IsInMainMenu(World))
        return;

    // Every loaded level is captured from scratch; levels not loaded keep what they had.
    const TArray<const ULevel*> Levels = LoadedLevels(World);
    for (const ULevel* Level : Levels)
    {
        const FString Key = MakeLevelKey(Level);
        if (!Key.IsEmpty())
            WorldData.Levels.Add(Key, FLevelSaveState());
    }

    // A second pass, because two loaded levels can share a key: clearing and filling in one loop
    // would wipe what the first had just stored.
    for (const ULevel* Level : Levels)
    {
        const FString Key = MakeLevelKey(Level);
        if (Key.IsEmpty())
            continue; // no level to come back to
        for (AActor* Actor : Level->Actors)
        {
            if (!IsValid(Actor))
                continue;
            if (const AWasteBin* Bin = Cast<AWasteBin>(Actor))
            {
                // Bins skipped here leave no entry, since the level was cleared above.
                // ApplySavedBinState passes over overflow bins too.
                if (Bin->bIsOverflowBin || Bin->IsActorBeingDestroyed())
                    continue;
                // Entries go by the actor's name, so a renamed actor no longer finds its saved
                // state.
                FSavedBinState& State = WorldData.Levels.FindOrAdd(Key).Bins.FindOrAdd(Bin->GetFName());
                State.FillKg = Bin->CurrentFillKg;
                State.LocalReputation = Bin->LocalReputation;
            }
            else if (const AWasteDropOffPointBase* DropOff = Cast<AWasteDropOffPointBase>(Actor))
            {
                if (!DropOff->ShouldSaveFillState() || DropOff->IsActorBeingDestroyed())
                    continue;
                FSavedDropOffState& State = WorldData.Levels.FindOrAdd(Key).DropOffs.FindOrAdd(DropOff->GetFName());
                State.StoredWeightKg = DropOff->CurrentStoredWeight;
                State.Loads = DropOff->StoredLoads;
            }
            else if (const AScrapyard* Scrapyard = Cast<AScrapyard>(Actor))
            {
                // No entry stands for no debt; on restore, a scrapyard without one is left as it
                // is.
                if (Scrapyard->OwedKgByVehicle.Num() == 0)
                    continue;
                WorldData.Levels.FindOrAdd(Key).Scrapyards.FindOrAdd(Scrapyard->GetFName()).OwedKgByVehicle =
                    Scrapyard->OwedKgByVehicle;
            }
        }
    }

    // The save object gets a copy and the member stays the working state, so actors that load
    // later in the session are restored from this capture.
    Save->ModifySave(WorldStateLabel, [this](USorvoSaveGame* Object) { Object->WorldData = WorldData; });

    if (const UWeatherSubsystem* Weather = UWeatherSubsystem::Get(World))
    {
        // The member is refreshed before it is stored. Without a weather subsystem both steps are
        // skipped and the save keeps its earlier weather; random events below work the same way.
        Weather->WriteSaveData(WeatherState);
        Save->ModifySave(WeatherLabel, [this](USorvoSaveGame* Object) { Object->WeatherData = WeatherState; });
    }
    if (const URandomEventSubsystem* Events = World->GetSubsystem<URandomEventSubsystem>())
    {
        Events->WriteSaveData(RandomEventState);
        Save->ModifySave(RandomEventLabel,
                         [this](USorvoSaveGame* Object) { Object->RandomEventData = RandomEventState; });
    }
}

// ---- Restoring -------------------------------------------------------------------------------

void UWorldStateSaveSubsystem::HandleWorldActorsInitialized(const FActorsInitializedParams& Params)
{
    UWorld* World = Params.World;
    // The delegate reports worlds of other game instances too, so those are filtered out.
    // IsGameWorld also rejects null, which the next test relies on.
    if (!IsGameWorld(World) || World->GetGameInstance() != GetGameInstance() || IsInMainMenu(World))
        return;
    if (UWeatherSubsystem* Weather = UWeatherSubsystem::Get(World))
        Weather->ApplySaveData(WeatherState);
    if (URandomEventSubsystem* Events = World->GetSubsystem<URandomEventSubsystem>())
        Events->ApplySaveData(RandomEventState);
}

bool UWorldStateSaveSubsystem::ClaimRestore(const AActor* Actor)
{
    // Dead entries are dropped so the list does not grow as levels come and go.
    RestoredActors.RemoveAll([](const TWeakObjectPtr<AActor>& Entry) { return !Entry.IsValid(); });
    // Only the first call for a live actor succeeds; a later one would put saved values over what
    // has changed since. An actor loaded again is a new object and can claim afresh.
    for (const TWeakObjectPtr<AActor>& Entry : RestoredActors)
        if (Entry.Get() == Actor)
            return false;
    RestoredActors.Add(const_cast<AActor*>(Actor));
    return true;
}

FLevelSaveState* UWorldStateSaveSubsystem::FindLevelState(const AActor* Actor)
{
    if (!Actor || !IsGameWorld(Actor->GetWorld()))
        return nullptr;
    const FString Key = MakeLevelKey(Actor->GetLevel());
    // The result points into WorldData.Levels, so use it at once: adding levels during a save can
    // move the entry.
    return Key.IsEmpty() ? nullptr : WorldData.Levels.Find(Key);
}

void UWorldStateSaveSubsystem::ApplySavedBinState(AWasteBin* Bin)
{
    if (!Bin || Bin->bIsOverflowBin)
        return;
    UWorldStateSaveSubsystem* Self = Get(Bin);
    // The claim comes before the lookup, so an actor without a saved entry uses up its one restore
    // as well, and a later capture is not applied to it.
    const FLevelSaveState* Level = Self && Self->ClaimRestore(Bin) ? Self->FindLevelState(Bin) : nullptr;
    const FSavedBinState* Saved = Level ? Level->Bins.Find(Bin->GetFName()) : nullptr;
    if (!Saved)
        return;
    // With a capacity of 100, a saved 120 becomes 100 and a negative fill becomes 0. Reputation is
    // held between -100 and 0: 15 becomes 0 and -130 becomes -100.
    Bin->CurrentFillKg = FMath::Max(FMath::Min(Saved->FillKg, Bin->MaxCapacityKg), 0.f);
    Bin->LocalReputation = FMath::Max(FMath::Min(Saved->LocalReputation, 0.f), -100.f);
}

void UWorldStateSaveSubsystem::ApplySavedDropOffState(AWasteDropOffPointBase* DropOff)
{
    // The same test as in SaveWorldState, made before the claim, so a drop-off that does not save
    // its fill uses up nothing.
    if (!DropOff || !DropOff->ShouldSaveFillState())
        return;
    UWorldStateSaveSubsystem* Self = Get(DropOff);
    const FLevelSaveState* Level = Self && Self->ClaimRestore(DropOff) ? Self->FindLevelState(DropOff) : nullptr;
    const FSavedDropOffState* Saved = Level ? Level->DropOffs.Find(DropOff->GetFName()) : nullptr;
    if (!Saved)
        return;
    DropOff->RestoreFill(Saved->StoredWeightKg, Saved->Loads);
}

void UWorldStateSaveSubsystem::ApplySavedScrapyardState(AScrapyard* Scrapyard)
{
    if (!Scrapyard)
        return;
    UWorldStateSaveSubsystem* Self = Get(Scrapyard);
    const FLevelSaveState* Level = Self && Self->ClaimRestore(Scrapyard) ? Self->FindLevelState(Scrapyard) : nullptr;
    const FSavedScrapyardState* Saved = Level ? Level->Scrapyards.Find(Scrapyard->GetFName()) : nullptr;
    if (!Saved)
        return;
    // Replaces the whole map of debts instead of merging with what is there.
    Scrapyard->OwedKgByVehicle = Saved->OwedKgByVehicle;
}
