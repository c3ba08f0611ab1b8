#pragma once
// Talks to the co-op session service on every machine: keeps the live list of public sessions while a
// menu watches it, hosts and resolves invite codes through its two providers (this PC or the service),
// and, on a machine that runs a crew session, registers it and keeps the service's registry fed with
// heartbeats and an end report.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/CoopRecords.h"

#include <memory>

class KPSessionProvider;
class UKPSessionState;

DECLARE_MULTICAST_DELEGATE(FOnKPSessionsChanged);

class UKPSessionBrowserSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UKPSessionBrowserSubsystem, UGameInstanceSubsystem)

public:
    UKPSessionBrowserSubsystem();
    ~UKPSessionBrowserSubsystem() override;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // Once a second: refreshes the list while watched (or shown in the last 3 s) and sends heartbeats.
    void Tick();

    KPSessionProvider* GetLocalProvider() const { return LocalProvider.get(); }
    KPSessionProvider* GetCloudProvider() const { return CloudProvider.get(); }

    // The last list received, in the service's order.
    TArray<FKPSessionListing> Sessions;
    // Platform seconds when a menu's multiplayer button last showed; the list keeps refreshing a while after.
    double LastWatchedAt = -100.0;
    FOnKPSessionsChanged OnSessionsChanged;

    // +1 / -1 watcher (never below 0); the first watcher asks for a refresh on the next tick.
    void SetWatching(bool bWatching);
    int32 GetWatcherCount() const { return Watchers; }
    // The refresh button: no back-off, a request now unless one is under way.
    void RefreshNow();
    void RefreshSessionList();
    void HandleListResult(bool bOk, const TArray<FKPSessionListing>& Listings, const FString& Error);
    // The sessions one could join now, in list order: this game, public, a free seat, heard from recently
    // enough, and the same build.
    TArray<FKPSessionListing> GetJoinableSessions() const;
    FString GetListStatusText() const;

    // A listen server's session starts: it tells the service, which answers with the id and secret its
    // heartbeats carry.
    void RegisterListenSession(const UKPSessionState* Session, int32 Port);
    // The registry's heartbeat of the crew session this machine runs (nothing without one or a secret).
    void SendRegistryHeartbeat();
    // The session ended: the registry forgets it, and so does this machine.
    void SendRegistryEnd();
    // The registration's secret and id, else a dedicated server's KP_REGISTRY_SECRET / KP_SESSION_ID.
    FString GetServerSecret() const;
    FString GetServerSessionId() const;
    static FString GetServiceUrl();

    int32 GetRequestCount() const { return RequestCount; }
    int32 GetFailureCount() const { return FailureCount; }
    int32 GetHeartbeatsAnswered() const { return HeartbeatsAnswered; }
    int32 GetHeartbeatsSent() const { return HeartbeatsSent; }
    double GetBackoff() const { return Backoff; }
    double GetNextRefreshAt() const { return NextRefreshAt; }
    bool IsRequestInFlight() const { return bRequestInFlight; }
    const FString& GetListenError() const { return ListenError; }
    const FString& GetLastError() const { return LastError; }

protected:
    // Whether the secret may go to Base; logs once why not.
    bool MaySendSecret(const FString& Base);

    std::unique_ptr<KPSessionProvider> LocalProvider;
    std::unique_ptr<KPSessionProvider> CloudProvider;
    int64 LastListUnix = 0;
    int32 RequestCount = 0;
    int32 FailureCount = 0;
    int32 HeartbeatsAnswered = 0;
    int32 HeartbeatsSent = 0;
    int32 Watchers = 0;
    double NextRefreshAt = 0.0;
    double Backoff = 0.0;
    bool bRequestInFlight = false;
    FString LastError;
    double NextHeartbeatAt = 0.0;
    FString ListenSessionId;
    FString ListenSecret;
    FString ListenError;
    bool bWarnedInsecureBase = false;
    bool bEndReportInFlight = false;
    FDelegateHandle TickerHandle;
};
