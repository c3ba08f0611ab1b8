#pragma once
// The live session list of the session service, refreshed while a screen watches it.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/CoopRecords.h"

class UKPSessionBrowserSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UKPSessionBrowserSubsystem, UGameInstanceSubsystem)

public:
    TArray<FKPSessionListing> LiveSessions;

    // +1 / -1 watcher (never below 0); the first watcher asks for a refresh at once.
    void SetWatching(bool bWatching);
    int32 GetWatcherCount() const { return Watchers; }
    bool IsRefreshRequested() const { return bRefreshRequested; }
    void RequestRefresh() { bRefreshRequested = true; }

protected:
    int32 Watchers = 0;
    bool bRefreshRequested = false;
};
