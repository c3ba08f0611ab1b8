/*
 * Turns a load request into a core ticker callback that loads the asset, marks the handle
 * completed and calls the requester. The ticker holds the handle weakly, so a request whose handle
 * has been dropped by its owner is not loaded.
 */
#include "Engine/Framework/StreamableManager.h"

#include "Engine/Core/Ticker.h"

void FStreamableHandle::CancelHandle()
{
    // A finished load stays finished: its asset remains reachable through the handle.
    if (bCompleted) return;
    bCanceled = true;
    Completion = nullptr;
}

void FStreamableHandle::ReleaseHandle()
{
    bReleased = true;
    Completion = nullptr;
}

FStreamableManager& FStreamableManager::Get()
{
    static FStreamableManager Manager;
    return Manager;
}

TSharedPtr<FStreamableHandle> FStreamableManager::RequestAsyncLoad(const FSoftObjectPath& Path, FStreamableDelegate Completion)
{
    if (Path.IsNull()) return nullptr;
    TSharedPtr<FStreamableHandle> Handle = MakeShared<FStreamableHandle>();
    Handle->Path = Path;
    Handle->Completion = MoveTemp(Completion);
    TWeakPtr<FStreamableHandle> Weak(Handle);
    // One tick later, on the game thread: load, then tell the requester (unless it let go meanwhile).
    FTSTicker::GetCoreTicker().AddTicker(TEXT("StreamableLoad"), 0.f, [Weak](float)
    {
        TSharedPtr<FStreamableHandle> Pending = Weak.lock();
        if (!Pending || !Pending->IsLoadingInProgress()) return false;
        Pending->Loaded = FWeakObjectPtr(Pending->Path.TryLoad());
        Pending->bCompleted = true;
        // Moved out first, so a callback that cancels or releases this handle does not destroy the
        // function that is running.
        FStreamableDelegate Done = MoveTemp(Pending->Completion);
        Pending->Completion = nullptr;
        if (Done) Done();
        return false;
    });
    return Handle;
}

UObject* FStreamableManager::LoadSynchronous(const FSoftObjectPath& Path)
{
    return Path.TryLoad();
}
