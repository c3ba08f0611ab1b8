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
    // Platform seconds when a menu's multiplayer button last showed; the list keeps refreshing a while after.
    double LastWatchedAt = -100.0;

    // +1 / -1 watcher (never below 0); the first watcher asks for a refresh at once.
    void SetWatching(bool bWatching);
    int32 GetWatcherCount() const { return Watchers; }
    bool IsRefreshRequested() const { return bRefreshRequested; }
    void RequestRefresh() { bRefreshRequested = true; }
    // The live sessions one could join now, in list order: public, with a free seat, and heard from
    // recently enough (the registry's expiry of the co-op settings).
    TArray<FKPSessionListing> GetJoinableSessions() const;

protected:
    int32 Watchers = 0;
    bool bRefreshRequested = false;
};
