#pragma once
// Loads assets in the background for the game: a request returns a handle at once, and the asset is
// ready (its completion called on the game thread) with a later engine tick. A cancelled or released
// handle never calls its completion.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Object/SoftObjectPtr.h"

using FStreamableDelegate = TFunction<void()>;

struct FStreamableHandle
{
    // The load has finished (the asset is loaded, or it is not there).
    bool HasLoadCompleted() const { return bCompleted; }
    bool WasCanceled() const { return bCanceled; }
    // Still waiting for its load: neither completed nor cancelled nor released.
    bool IsLoadingInProgress() const { return !bCompleted && !bCanceled && !bReleased; }
    // The loaded asset, or nullptr (not there, not loaded yet, cancelled).
    UObject* GetLoadedAsset() const { return Loaded.Get(); }
    // Stops the request: the completion will not be called.
    void CancelHandle();
    // Lets go of the request; the completion will not be called if it has not run.
    void ReleaseHandle();

    FSoftObjectPath Path;
    FStreamableDelegate Completion;

private:
    friend class FStreamableManager;
    bool bCompleted = false;
    bool bCanceled = false;
    bool bReleased = false;
    FWeakObjectPtr Loaded;
};

class FStreamableManager
{
public:
    // The game's one manager.
    static FStreamableManager& Get();

    // Asks for the asset; nullptr for an empty path. The completion runs with the next engine tick.
    TSharedPtr<FStreamableHandle> RequestAsyncLoad(const FSoftObjectPath& Path, FStreamableDelegate Completion);
    // Loads at once (the same objects as an asynchronous load).
    UObject* LoadSynchronous(const FSoftObjectPath& Path);
};
