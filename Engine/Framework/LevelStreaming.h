#pragma once
// A level streamed into a world beside the persistent one. It moves towards the state it is asked
// for (loaded, visible) during its world's frames, or at once on UGameplayStatics::FlushLevelStreaming:
// loading reads the level (a file, or a level built in code); showing adds it to the world and spawns
// its actors (they begin play then); hiding ends their play and takes the level out of the world;
// unloading destroys them. A level that does not exist ends in the failed state.
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/TickableGameObject.h"
#include "Engine/Object/Object.h"

class ULevel;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FLevelStreamingLoadedStatus);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FLevelStreamingVisibilityStatus);

enum class ELevelStreamingState : uint8
{
    Removed,
    Unloaded,
    FailedToLoad,
    LoadedNotVisible,
    LoadedVisible,
};

class ULevelStreaming : public UObject, public FTickableGameObject
{
    KP_CLASS(ULevelStreaming, UObject)

public:
    FLevelStreamingLoadedStatus OnLevelLoaded;
    FLevelStreamingLoadedStatus OnLevelUnloaded;
    FLevelStreamingVisibilityStatus OnLevelShown;
    FLevelStreamingVisibilityStatus OnLevelHidden;

    // Where the level's actors are placed, relative to the world.
    FTransform LevelTransform;
    bool bShouldBlockOnLoad = false;

    void SetWorldAssetByPackageName(FName InPackageName) { PackageName = InPackageName; }
    FName GetWorldAssetPackageFName() const { return PackageName; }
    FString GetWorldAssetPackageName() const { return PackageName.ToString(); }

    void SetShouldBeLoaded(bool bInShouldBeLoaded) { bShouldBeLoaded = bInShouldBeLoaded; }
    bool ShouldBeLoaded() const { return bShouldBeLoaded; }
    // A level is only shown while it should also be loaded.
    void SetShouldBeVisible(bool bInShouldBeVisible) { bShouldBeVisible = bInShouldBeVisible; }
    bool ShouldBeVisible() const { return bShouldBeVisible; }
    // Unloads the level, then drops this streaming object from its world.
    void SetIsRequestingUnloadAndRemoval(bool bInRequest) { bRequestingUnloadAndRemoval = bInRequest; }
    bool GetIsRequestingUnloadAndRemoval() const { return bRequestingUnloadAndRemoval; }

    bool IsLevelLoaded() const { return State == ELevelStreamingState::LoadedNotVisible || State == ELevelStreamingState::LoadedVisible; }
    bool IsLevelVisible() const { return State == ELevelStreamingState::LoadedVisible; }
    bool HasLoadedLevel() const { return LoadedLevel != nullptr; }
    ULevel* GetLoadedLevel() const { return LoadedLevel; }
    ELevelStreamingState GetLevelStreamingState() const { return State; }
    // The level is not yet in the state it was asked for.
    bool HasLoadRequestPending() const;

    // Moves to the wanted state now. True when something changed.
    bool UpdateStreamingState();
    // The streaming levels of a world, in the order they were made.
    static TArray<ULevelStreaming*> GetStreamingLevels(const UWorld* World);

    void Tick(float DeltaTime) override { UpdateStreamingState(); }
    bool IsTickable() const override { return !IsTemplate() && State != ELevelStreamingState::Removed; }
    bool IsTickableWhenPaused() const override { return true; }
    UWorld* GetTickableGameObjectWorld() const override { return GetWorld(); }
    void PostInitProperties() override;
    void BeginDestroy() override;

private:
    void Load();
    void Show();
    void Hide();
    void Unload();

    FName PackageName;
    ULevel* LoadedLevel = nullptr;
    ELevelStreamingState State = ELevelStreamingState::Unloaded;
    bool bShouldBeLoaded = false;
    bool bShouldBeVisible = false;
    bool bRequestingUnloadAndRemoval = false;
    bool bActorsSpawned = false;
};
