#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"
#include "Engine/Core/DateTime.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"

KP_IMPLEMENT_CLASS(UKPSessionBrowserSubsystem)

void UKPSessionBrowserSubsystem::SetWatching(bool bWatching)
{
    if (bWatching)
    {
        if (++Watchers == 1)
        {
            RequestRefresh();
        }
    }
    else if (Watchers > 0)
    {
        --Watchers;
    }
}

TArray<FKPSessionListing> UKPSessionBrowserSubsystem::GetJoinableSessions() const
{
    const int64 Expiry = static_cast<int64>(GetDefault<UKPCoopSettings>()->RegistryEntryExpirySeconds);
    const int64 Now = FDateTime::UtcNow().ToUnixTimestamp();
    TArray<FKPSessionListing> Joinable;
    for (const FKPSessionListing& Listing : LiveSessions)
    {
        if (!Listing.bPublic || Listing.Players >= Listing.MaxPlayers)
            continue;
        // Without a heartbeat a listing can't show it is still there.
        if (Expiry > 0 && (Listing.LastHeartbeatUnix <= 0 || Now - Listing.LastHeartbeatUnix > Expiry))
            continue;
        Joinable.Add(Listing);
    }
    return Joinable;
}
