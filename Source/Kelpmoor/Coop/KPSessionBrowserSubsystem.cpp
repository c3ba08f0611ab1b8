/*
 * Keeps a cached list of public sessions by polling the session service, and reports the session
 * hosted here to that same service. A one-second ticker drives both, comparing the clock with a
 * due time for the next poll and the next heartbeat. List answers end in HandleListResult, which
 * sets the next poll and broadcasts; readers filter the cached list afresh at each call.
 * Registering stores an id and a secret that the heartbeat and the end report then use, with
 * environment values standing in while none is stored. Request callbacks hold the subsystem
 * weakly, since an answer may come after it is gone.
 */
#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/PlatformMisc.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Core/Ticker.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/World.h"
#include "Engine/Http/HttpModule.h"
#include "Kelpmoor/Coop/KPCloudSessionProvider.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPGameModeCoop.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPLocalSessionProvider.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Coop/KPSessionService.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Kelpmoor/Kelpmoor.h"

#include <nlohmann/json.hpp>

KP_IMPLEMENT_CLASS(UKPSessionBrowserSubsystem)

UKPSessionBrowserSubsystem::UKPSessionBrowserSubsystem() = default;
UKPSessionBrowserSubsystem::~UKPSessionBrowserSubsystem() = default;

void UKPSessionBrowserSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // Makes sure the client subsystem exists before both providers are handed it.
    UKPCoopClientSubsystem* Coop = Collection.InitializeDependency<UKPCoopClientSubsystem>();
    LocalProvider = std::make_unique<KPLocalSessionProvider>(Coop);
    CloudProvider = std::make_unique<KPCloudSessionProvider>(Coop);
    // Returning true keeps the ticker running. The lambda holds a bare this, so Deinitialize has
    // to remove it before the object goes.
    TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("KPSessionBrowser"), 1.0f, [this](float) {
        Tick();
        return true;
    });
}

void UKPSessionBrowserSubsystem::Deinitialize()
{
    FTSTicker::RemoveTicker(TickerHandle);
    TickerHandle.Reset();
    // An end report sent as the program closes still reaches the service (a second or two at most).
    if (bEndReportInFlight) FHttpModule::Get().Flush(2.0);
    Super::Deinitialize();
}

FString UKPSessionBrowserSubsystem::GetServiceUrl()
{
    return KPSessionService::GetServiceUrl();
}

void UKPSessionBrowserSubsystem::Tick()
{
    const double Now = FPlatformTime::Seconds();
    // LastWatchedAt serves callers that stamp it every frame instead of calling SetWatching: a
    // stamp made at 100.0 still allows a poll at 102.9, but not at 103.0.
    if ((Watchers > 0 || Now - LastWatchedAt < 3.0) && !bRequestInFlight && Now >= NextRefreshAt &&
        !GetServiceUrl().IsEmpty())
    {
        RefreshSessionList();
    }
    if (Now >= NextHeartbeatAt)
    {
        // The due time moves on even when there turns out to be nothing to send, so the conditions
        // are checked once per interval and not at every tick.
        NextHeartbeatAt = Now + GetDefault<UKPCoopSettings>()->ServerHeartbeatSeconds;
        SendRegistryHeartbeat();
    }
}

void UKPSessionBrowserSubsystem::RefreshSessionList()
{
    ++RequestCount;
    // Raised before the request goes out, so that an answer given inside the call still leaves the
    // flag cleared.
    bRequestInFlight = true;
    TWeakObjectPtr<UKPSessionBrowserSubsystem> Self(this);
    CloudProvider->RequestSessionList([Self](bool bOk, const TArray<FKPSessionListing>& Listings, const FString& Error) {
        if (UKPSessionBrowserSubsystem* Browser = Self.Get()) Browser->HandleListResult(bOk, Listings, Error);
    });
}

void UKPSessionBrowserSubsystem::HandleListResult(bool bOk, const TArray<FKPSessionListing>& Listings, const FString& Error)
{
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    bRequestInFlight = false;
    double Delay = Settings->RegistryPollSeconds;
    if (bOk)
    {
        // Only a good answer replaces the list. After a failure the old entries stay, and
        // GetJoinableSessions drops them as their heartbeats expire, if an expiry is set.
        Sessions = Listings;
        LastListUnix = FDateTime::UtcNow().ToUnixTimestamp();
        Backoff = 0.0;
        LastError.Empty();
    }
    else
    {
        ++FailureCount;
        LastError = Error;
        // With a poll interval of 10 and a limit of 60, failures in a row wait 20, 40, 60 and then
        // 60 seconds; one success returns to 10.
        Backoff = Backoff > 0.0 ? Backoff * 2.0 : Settings->RegistryPollSeconds * 2.0;
        // The lower bound is applied last, so a limit set below the poll interval can't make
        // failures poll faster than successes.
        Backoff = FMath::Max<double>(FMath::Min<double>(Backoff, Settings->RegistryMaxBackoffSeconds), Settings->RegistryPollSeconds);
        Delay = Backoff;
    }
    // Counted from the answer and not from the request, so a slow service gets the full pause.
    NextRefreshAt = FPlatformTime::Seconds() + Delay;
    // Sent after failures too, because the status text changes with them.
    OnSessionsChanged.Broadcast();
}

void UKPSessionBrowserSubsystem::SetWatching(bool bWatching)
{
    if (bWatching)
    {
        // Only the first watcher makes a poll due at once; later ones join the running schedule.
        // Backoff is left alone, so a further failure goes on doubling from where it was.
        if (++Watchers == 1) NextRefreshAt = 0.0;
    }
    else if (Watchers > 0)
    {
        // A release without a matching watch is ignored, which keeps the count from going
        // negative.
        --Watchers;
    }
}

void UKPSessionBrowserSubsystem::RefreshNow()
{
    Backoff = 0.0;
    NextRefreshAt = 0.0;
    // A request already under way serves this call as well, and its answer sets the next due time
    // again. Neither the watchers nor the service address are checked here, unlike in Tick.
    if (!bRequestInFlight) RefreshSessionList();
}

TArray<FKPSessionListing> UKPSessionBrowserSubsystem::GetJoinableSessions() const
{
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    // The fraction is cut off, so 90.5 becomes 90: a heartbeat 90 seconds old still counts and one
    // of 91 doesn't. Zero or less turns the age test off.
    const int64 Expiry = static_cast<int64>(Settings->RegistryEntryExpirySeconds);
    const int64 Now = FDateTime::UtcNow().ToUnixTimestamp();
    const FString Compat = GetCompatId();
    TArray<FKPSessionListing> Joinable;
    for (const FKPSessionListing& Listing : Sessions)
    {
        // The game id rules a listing out only when both sides name one.
        if (!Listing.GameId.IsEmpty() && !Settings->RegistryGameId.IsEmpty() &&
            !Listing.GameId.Equals(Settings->RegistryGameId, ESearchCase::IgnoreCase))
            continue;
        if (!Listing.bPublic || Listing.Players >= Listing.MaxPlayers) continue;
        // Without a heartbeat a listing can't show it is still there.
        if (Expiry > 0 && (Listing.LastHeartbeatUnix <= 0 || Now - Listing.LastHeartbeatUnix > Expiry)) continue;
        if (!Listing.CompatId.Equals(Compat, ESearchCase::CaseSensitive)) continue;
        Joinable.Add(Listing);
    }
    return Joinable;
}

FString UKPSessionBrowserSubsystem::GetListStatusText() const
{
    if (GetServiceUrl().IsEmpty())
        return TEXT("The public session list is off in this build (no session service). Join by address or host on your PC.");
    // An error is reported only while there is no list to show; with older entries cached the text
    // goes on to count them.
    if (!LastError.IsEmpty() && Sessions.IsEmpty())
        return FString::Printf(TEXT("Can't reach the session list right now (%s). Retrying..."), *LastError);
    // With an empty list this text comes back during each poll, not just the first.
    if (RequestCount == 0 || (bRequestInFlight && Sessions.IsEmpty())) return TEXT("Looking for sessions...");
    // Counts what can be joined and not what was received, so a list holding only full sessions
    // reads as none.
    const int32 Count = GetJoinableSessions().Num();
    if (Count == 0) return TEXT("No public sessions right now. Host one!");
    return FString::Printf(TEXT("%d session%s you can join."), Count, Count == 1 ? TEXT("") : TEXT("s"));
}

// ---- The registry ----------------------------------------------------------------------------------

bool UKPSessionBrowserSubsystem::MaySendSecret(const FString& Base)
{
    if (KPSessionService::MaySendSecretTo(Base)) return true;
    // Each heartbeat that gets this far asks again, so the warning is logged once while the
    // refusal stands every time.
    if (!bWarnedInsecureBase)
    {
        bWarnedInsecureBase = true;
        UE_LOG(LogKelpmoor, Warning,
               TEXT("Session service: no heartbeat or end report is sent, the server secret goes only to an https "
                    "address or this machine (SessionServiceUrl / -KPSessionService= is plain http elsewhere)"));
    }
    return false;
}

void UKPSessionBrowserSubsystem::RegisterListenSession(const UKPSessionState* Session, int32 Port)
{
    const FString Base = GetServiceUrl();
    if (!Session || Base.IsEmpty()) return;
    const UKPCoopClientSubsystem* Coop = GetGameInstance() ? GetGameInstance()->GetSubsystem<UKPCoopClientSubsystem>() : nullptr;
    nlohmann::ordered_json Body;
    Body["gameId"] = GetDefault<UKPCoopSettings>()->RegistryGameId.Std();
    Body["playerId"] = Coop ? Coop->GetPlayerId().Std() : std::string();
    Body["hostName"] = Coop ? Coop->GetDisplayName().Std() : std::string();
    Body["compat"] = GetCompatId().Std();
    Body["name"] = Session->Settings.SessionName.Std();
    Body["area"] = Session->Settings.Area.Std();
    Body["inviteCode"] = Session->Settings.InviteCode.Std();
    Body["public"] = Session->Settings.bPublic;
    Body["maxPlayers"] = Session->Settings.MaxPlayers;
    Body["port"] = Port;
    TWeakObjectPtr<UKPSessionBrowserSubsystem> Self(this);
    auto Handle = [Self](bool bConnected, int32 Code, const FString& Text) {
        UKPSessionBrowserSubsystem* Browser = Self.Get();
        if (!Browser) return;
        FString Id, Secret, Error;
        if (KPSessionService::ReadRegistrationAnswer(bConnected, Code, Text, Id, Secret, Error))
        {
            // Id and secret are stored together, because the service calls that follow send both.
            Browser->ListenSessionId = Id;
            Browser->ListenSecret = Secret;
            Browser->ListenError.Empty();
            // Makes the first heartbeat due at the next tick instead of after the rest of the
            // interval.
            Browser->NextHeartbeatAt = 0.0;
            UE_LOG(LogKelpmoor, Log, TEXT("Session service: this session is listed as %s"), *Id);
        }
        else
        {
            Browser->ListenError = Error;
            UE_LOG(LogKelpmoor, Warning, TEXT("Session service: the session is not listed (%s)"), *Error);
        }
    };
    // No secret goes along, since the answer to this request is what brings it.
    if (!KPSessionService::MakeServiceRequest(TEXT("POST"), KPSessionService::MakeUrl(Base, {TEXT("sessions"), TEXT("listen")}),
                                              FString(Body.dump()), FString(), Handle))
    {
        // A request that couldn't be started takes the same path as one that never connected, so
        // ListenError and the log cover both.
        Handle(false, 0, FString());
    }
}

void UKPSessionBrowserSubsystem::SendRegistryHeartbeat()
{
    UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
    // The engine has a game mode only on the machine with authority, so a guest's game finds no
    // session and sends nothing.
    const AKPGameModeCoop* Mode = World ? World->GetAuthGameMode<AKPGameModeCoop>() : nullptr;
    const UKPSessionState* Session = Mode ? Mode->GetSession() : nullptr;
    const FString Base = GetServiceUrl();
    const FString Secret = GetServerSecret();
    if (!Session || Base.IsEmpty() || Secret.IsEmpty() || !MaySendSecret(Base)) return;

    FString Owner;
    if (const AKPGameStateCoop* State = World->GetGameState<AKPGameStateCoop>())
    {
        for (const APlayerState* Player : State->PlayerArray)
        {
            const AKPPlayerStateCoop* Crew = Cast<AKPPlayerStateCoop>(Player);
            // An empty owner id is ruled out first, or it would match a player whose own id is
            // still empty. If the owner isn't connected, the host name is sent empty.
            if (Crew && !State->OwnerPlayerId.IsEmpty() && Crew->CoopPlayerId.Equals(State->OwnerPlayerId, ESearchCase::IgnoreCase))
            {
                Owner = Crew->GetPlayerName();
                break;
            }
        }
    }
    const FString Id = GetServerSessionId();
    nlohmann::ordered_json Body;
    // The id from the registration or the environment comes first, and the session's own id fills
    // in when there is neither.
    Body["id"] = (Id.IsEmpty() ? Session->SessionId : Id).Std();
    Body["gameId"] = GetDefault<UKPCoopSettings>()->RegistryGameId.Std();
    Body["name"] = Session->Settings.SessionName.Std();
    Body["host"] = Owner.Std();
    Body["area"] = Session->Settings.Area.Std();
    Body["compat"] = GetCompatId().Std();
    Body["address"] = KPSessionService::GetPublicAddress(World).Std();
    Body["public"] = Session->Settings.bPublic;
    Body["players"] = Mode->CountConnectedPlayers();
    Body["maxPlayers"] = Session->Settings.MaxPlayers;
    // A start time ahead of the world clock counts as 0, and fractions are dropped, so 125.9 is
    // sent as 125.
    Body["runningSeconds"] = static_cast<int64>(FMath::Max(0.0, World->GetTimeSeconds() - Session->StartTime));
    // Counts attempts, including requests that then fail to start.
    ++HeartbeatsSent;
    TWeakObjectPtr<UKPSessionBrowserSubsystem> Self(this);
    KPSessionService::MakeServiceRequest(TEXT("POST"), KPSessionService::MakeUrl(Base, {TEXT("registry"), TEXT("heartbeat")}),
                                         FString(Body.dump()), Secret, [Self](bool bConnected, int32, const FString&) {
                                             UKPSessionBrowserSubsystem* Browser = Self.Get();
                                             // Any reply counts as answered, whatever its status
                                             // code.
                                             if (Browser && bConnected) ++Browser->HeartbeatsAnswered;
                                         });
}

void UKPSessionBrowserSubsystem::SendRegistryEnd()
{
    const FString Base = GetServiceUrl();
    const FString Secret = GetServerSecret();
    const FString Id = GetServerSessionId();
    // Unlike the heartbeat, the report doesn't fall back on the session's own id; without a stored
    // or environment id nothing is sent.
    if (!Base.IsEmpty() && !Secret.IsEmpty() && !Id.IsEmpty() && MaySendSecret(Base))
    {
        nlohmann::ordered_json Body;
        Body["id"] = Id.Std();
        TWeakObjectPtr<UKPSessionBrowserSubsystem> Self(this);
        // Holds whether the request was started; Deinitialize flushes the HTTP module while it is
        // set.
        bEndReportInFlight = KPSessionService::MakeServiceRequest(
            TEXT("POST"), KPSessionService::MakeUrl(Base, {TEXT("registry"), TEXT("end")}), FString(Body.dump()), Secret,
            [Self](bool, int32, const FString&) {
                if (UKPSessionBrowserSubsystem* Browser = Self.Get()) Browser->bEndReportInFlight = false;
            });
        UE_LOG(LogKelpmoor, Log, TEXT("Session service: the session's end is reported"));
    }
    // Forgotten whether or not a report went out, so a later session can't send under the old id.
    // The values sent are the copies taken above.
    ListenSessionId.Empty();
    ListenSecret.Empty();
}

FString UKPSessionBrowserSubsystem::GetServerSecret() const
{
    // A secret from registering wins over the environment's, and GetServerSessionId follows the
    // same order, so a stored pair is used together.
    return ListenSecret.IsEmpty() ? FPlatformMisc::GetEnvironmentVariable(TEXT("KP_REGISTRY_SECRET")) : ListenSecret;
}

FString UKPSessionBrowserSubsystem::GetServerSessionId() const
{
    return ListenSessionId.IsEmpty() ? FPlatformMisc::GetEnvironmentVariable(TEXT("KP_SESSION_ID")) : ListenSessionId;
}
