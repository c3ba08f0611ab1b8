#pragma once
// The co-op game mode: the world game mode without the solo career's fleet, intro and tiredness. On the
// host it keeps the session (the crew pool, its ledger and the crew's shared state) and is the one entry
// for every request a player sends: each server call of a player's co-op controller component lands in
// the handler of the same name here.
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/TimerManager.h"
#include "Engine/Net/NetSerialization.h"
#include "Kelpmoor/Coop/KPInviteGuessLimiter.h"
#include "Kelpmoor/Framework/WorldGameMode.h"
#include "Kelpmoor/Types/CoopRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class ACollectibleItem;
class AController;
class APlayerController;
class AKPGameStateCoop;
class ASorvoVanPawn;
class UKPSessionState;
struct FKPCrewMember;

class AKPGameModeCoop : public AWorldGameMode
{
    KP_CLASS(AKPGameModeCoop, AWorldGameMode)

public:
    // How far beyond its collection sphere a claimed item may lie (the truck moves while the claim travels).
    static constexpr double ClaimReachAllowanceCm = 500.0;
    // How long after a login the host waits before its first calls to the new player's controller and truck.
    static constexpr float ArrivalDelaySeconds = 0.1f;
    // Places kept at once for members who last came from one address; past it the oldest of them goes
    // (never the owner's: see GetKeptOwnerPlace).
    static constexpr int32 MaxKeptPlacesPerAddress = 3;

    AKPGameModeCoop();

    // The world's game mode when it is the co-op one (on the host only), else null.
    static AKPGameModeCoop* Get(const UObject* WorldContext);

    // The session's set-up from the travel options, its session object, invite code and 1 s tick.
    void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
    // The crew starts with an empty contract board and no cards.
    void StartPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
    // A login with the token of a member whose old connection is still open closes that connection first.
    void GiveWayToReturningGame(const FString& Options);
    // Admits a login or refuses it with MakeJoinRefusal's text: the session's end, the compatibility id,
    // the player id, a ban, a second copy of a connected member, the seats, a private session's code.
    void PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId,
                  FString& ErrorMessage) override;
    // Who the login is (a returning member only with its token), a name no other member has, the member's
    // record and the player state's fields.
    FString InitNewPlayer(APlayerController* NewPlayerController, const FUniqueNetIdRepl& UniqueId, const FString& Options,
                          const FString& Portal = FString()) override;
    // The owner, the member's restored truck and token, the welcome and the crew's news.
    void PostLogin(APlayerController* NewPlayer) override;
    // Keeps the member's truck and place for the reconnect window and tells the crew.
    void Logout(AController* Exiting) override;
    UClass* GetDefaultPawnClassForController(AController* InController) override;
    APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot) override;
    void FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation) override;

    // "KPJOIN:<error name>:<message>" (the error's text for an empty message): what a refused player reads.
    static FString MakeJoinRefusal(EKPJoinError Error, const FString& Message);
    // Letters and digits only, "a".."z" in upper case.
    static FString NormalizeInviteCode(const FString& Text);
    // Where a player's truck starts: its kept place (60 cm up) when that is free, else the first free of
    // twelve slots behind the start spot in rows of three, else 300 cm above the start.
    FTransform ChooseSpawnTransform(const AActor* StartSpot, const FKPCrewMember* Member) const;
    // Where a member's truck is put back: its saved place, 60 cm up.
    static FTransform GetKeptPlace(const FKPCrewMember& Member);
    // A member's truck spawned at Placed instead of its kept place (taken by something) goes to the nearest
    // clear spot the truck's recovery finds near it, else stays; the member is told where and why.
    void PutBackNearKeptPlace(ASorvoVanPawn* Van, FKPCrewMember& Member, const FTransform& Placed);
    // A 450 x 200 x 150 cm (half extents) box turned by Rotation, 150 cm above Location, overlaps nothing.
    bool IsSpawnSpaceFree(const FVector& Location, const FRotator& Rotation) const;

    FKPCrewMember* FindCrewMember(const FString& Id) const;
    // The member a controller is, through its co-op player state; null when either is missing.
    FKPCrewMember* FindMemberOf(const AController* Controller) const;
    // The member's booked day, begun afresh when the host's clock has moved on to another day.
    FKPDayTally& BookedDayOf(FKPCrewMember& Member) const;
    AKPGameStateCoop* GetCoopGameState() const;
    APlayerController* FindControllerByPlayerId(const FString& Id) const;
    bool IsSessionOwner(const AController* Controller) const;
    // Connected human players (local, or with a network connection), without Leaving.
    int32 CountConnectedPlayers(const AController* Leaving = nullptr) const;
    void BroadcastSystemMessage(const FString& Text);
    // Tells the player why (ClientLeaving), then closes a remote player's connection 0.5 s later.
    void RemovePlayer(APlayerController* Controller, EKPJoinError Error, const FString& Message);
    // Where the controller's truck is on the host (its last accepted state when its driver's machine moves
    // it); false without a truck.
    bool GetTruckLocation(const AController* Controller, FVector& OutLocation) const;
    // Ownership: the first player in owns the session; when the owner leaves, the earliest joined player left.
    // An owner who leaves nobody behind keeps the session while its place is kept: a newcomer is not the
    // owner, and the owner back in time owns it again. Once the place is gone, ownership passes on.
    void SetSessionOwner(const FString& PlayerId, bool bAnnounce);
    void ReassignOwner(const AController* Leaving);
    // The owner is away and its place is no longer kept: ownership passes on among those connected.
    void TickOwnership(double Now);
    // The owner's id while the owner is away and its place is kept, else empty. That place never gives way
    // to a newcomer: it holds a seat (a crew whose other seats are taken is full) and the session with it
    // until its window ends.
    FString GetKeptOwnerPlace(double Now) const;
    // The restored session and token for the new player (with the truck and driver Kept for a rejoin), its
    // welcome, and the crew's news of it.
    void WelcomePlayer(APlayerController* Player, const FString& PlayerId, bool bRejoined,
                       const FKPDriverState& Kept = FKPDriverState());
    // Every second from a second after InitGame.
    void TickSession();
    // Drops the places whose reconnect window is over, with the kept truck's load (and any place of a member
    // who is connected again).
    void TickReconnects(double Now);
    // A member's truck that has stood still for StandingSettleSeconds with no wheel on the ground, more than
    // StandingAboveCm higher than it would rest on the ground below it (left in the air by a placement its
    // driver's game never let fall), is put down on the ground, for its driver and everyone.
    void SettleStandingTrucks(double Now);
    static constexpr double StandingSettleSeconds = 4.0;
    static constexpr double StandingMoveCm = 5.0;
    static constexpr double StandingAboveCm = 45.0;
    // Trucks put down so this session.
    int32 GetSettledTrucks() const { return SettledTrucks; }
    // The crew shares the host's fleet, and tiredness is not tracked in a session.
    void StartPlayerCareer() override {}
    void LoadTiredness() override {}

    // The session: made in InitGame, kept for the life of the game mode.
    UKPSessionState* GetSession() const { return Session; }
    // Adds to the pool, at most up to the cap; returns what went in (also counted as earned).
    int64 AddPoolIncome(int64 Units);
    // Takes from the pool, at most what it holds; returns what came out (also counted as spent).
    int64 TakeFromPool(int64 Units);
    // A ledger line; with bMerge the newest line of the same player and text, of the same sign and under
    // 10 s old, absorbs it instead.
    void AddLedgerEntry(const FString& PlayerName, const FString& What, int64 AmountUnits, bool bMerge);
    // Copies the session into the replicated game state (after every change of the session).
    void SyncReplicatedState();

    // The one door of every player's request, the first step of each handler below: the sender is a
    // player of this session (a player controller of this world with its co-op player state and co-op
    // component) and the session has not ended. A request that fails it is dropped without an answer.
    bool AdmitRequest(const APlayerController* Controller) const;
    // The session's end sequence has run: no request is taken any more.
    bool IsSessionEnded() const { return bEnded; }

    // The handlers of the players' requests, in the order of the component's server calls. Each one admits
    // the sender first, refuses values no honest client sends (counted against the sender), and then
    // changes state only through its owner's own door (the session's pool and ledger, the game state, the
    // career subsystems). Income claims, running costs, shared items, purchase decisions and the crew
    // fleet are the crew's books; chat, pings, reports, host commands and status reports the session's
    // life: this host admits and checks them and says once in its log that it does not take them yet.
    void HandleBuySharedItem(APlayerController* Controller, EKPSharedItem Item);
    void HandleCareerAction(APlayerController* Controller, EKPCareerAction Action, int32 IntArg, FName NameArg,
                            float FloatArg);
    // A claim is bounded by what the host can check: the host's view of the sender's truck, the host's own
    // copy of the item (range, fill, weight and value, a one-shot item taken once) and, for an item it
    // cannot see, a kilograms-per-minute budget. Accepted: the host's copy is emptied, the item goes into
    // the crew's collected list, the member's validated value grows; the answer carries the accepted
    // kilograms and value. True when accepted.
    bool HandleClaimCollection(APlayerController* Controller, const FString& ItemKey, bool bStableItem, bool bOneShot,
                               uint8 WasteType, float WeightKg, float SellValue, float Fraction,
                               const FVector_NetQuantize& ItemLocation);
    void HandleClaimIncome(APlayerController* Controller, int64 ClaimId, int64 Units, uint8 Category, const FString& What);
    void HandleDecidePurchase(APlayerController* Controller, int32 RequestId, bool bApprove);
    // TargetPlayerId of a host command or report names the member as the players see it: its crew handle
    // or its name (UKPSessionState::FindMemberBySeen), never a player id, which no player is sent.
    void HandleHostCommand(APlayerController* Controller, EKPHostCommand Command, const FString& TargetPlayerId, int32 Arg);
    void HandlePlacePing(APlayerController* Controller, const FVector_NetQuantize& Location);
    void HandleReportPlayer(APlayerController* Controller, const FString& TargetPlayerId, const FString& Reason);
    // The truck's status, load, place and the driver's state (kept for a rejoin), and whether the player was there.
    void HandleReportStatus(APlayerController* Controller, EKPTruckStatus Status, const TArray<FKPCargoLoad>& Cargo,
                            bool bHadInput, const FKPDriverState& Driving = FKPDriverState());
    // Puts the player's truck back at the depot: at most once per RespawnCooldownSeconds (half with the
    // recovery crew), for RespawnCostCredits from the crew pool (free with the recovery crew; less when the
    // pool holds less, which does not stop the respawn).
    void HandleRequestRespawn(APlayerController* Controller);
    // An upgrade for the player's truck by the session's spending mode: bought from the pool at once, or
    // (HostApproves, not the owner) kept as a request for the owner's decision.
    void HandleRequestUpgrade(APlayerController* Controller, uint8 Category, int32 TierIndex);
    void HandleRunningCost(APlayerController* Controller, int64 SpendId, int64 Units, uint8 Category, const FString& What);
    void HandleSendChat(APlayerController* Controller, const FString& Text);

    // A refused or impossible request of a player: counted on the player's member and logged with Reason.
    void NoteSuspicious(const AController* Controller, const FString& Reason);
    int32 GetSuspicionCount(const AController* Controller) const;
    // The player's co-op id on this host (its name when it has none).
    static FString GetCoopPlayerId(const AController* Controller);

    // ---- The crew's books: collection claims, deliveries, the pool's purchases, career actions, crew jobs ----

    // A claimed weight above this is impossible, kg.
    static constexpr float MaxClaimKg = 20000.f;
    // An item the host cannot see counts at most this much, at most this many credits a kilogram, within
    // the member's kilograms-per-minute budget of this window.
    static constexpr float UncheckedItemMaxKg = 200.f;
    static constexpr float UncheckedCreditsPerKg = 3.f;
    static constexpr double CollectWindowSeconds = 60.0;
    // Deliveries of a member closer than this to the previous one count as one.
    static constexpr double DeliveryCountSeconds = 10.0;
    // Contract tonnes of a member are counted per window of this length.
    static constexpr double ContractWindowSeconds = 60.0;

    // Some drop-off or haulage destination of the world lies within DeliveryRangeCm of Location. The list
    // is gathered again after a level streams in or out and after a drop-off or destination begins or
    // ends play.
    bool IsNearDropOff(const FVector& Location);
    void MarkDropOffsStale() { bDropOffsStale = true; }
    // The item a claim's key names: "<level package>:<actor name>", split at the last colon; the collectible
    // of that name in a loaded level of that package (any case, without the play-in prefix).
    static AActor* ResolveItemKey(const UWorld* World, const FString& Key);
    // Buys tier TierIndex (only the next one) of a category for a member from the pool and answers.
    bool TryBuyUpgrade(FKPCrewMember& Member, APlayerController* Controller, uint8 Category, int32 TierIndex,
                       int64 CostUnits, const FString& What);
    // Career actions of the crew fleet.
    void BuyCrewVehicle(APlayerController* Controller, FKPCrewMember& Member, uint8 VehicleType);
    void DriveCrewVehicle(APlayerController* Controller, FKPCrewMember& Member, int32 CrewVehicleId);
    // Pays finished crew jobs into the pool and opens the next ones.
    void PayCompletedCrewJobs(const TArray<FKPCrewJob>& Completed);
    // Packs the host's contract board and cards into the game state's career blobs when they changed
    // (cards whose effects only count down are not a change).
    void RefreshCareerBlobs();

protected:
    // A checked request this host does not take yet: logged once per kind.
    void NoteUntakenRequest(const TCHAR* What);
    // The career blob of System takes Bytes unless it holds them already (by checksum).
    void PutCareerBlob(FName System, const TArray<uint8>& Bytes, uint32 Checksum);
    void GatherDropOffs();
    void WatchDropOffs();
    void UnwatchDropOffs();
    // Fills the crew job board up to its size with the settings' target and reward.
    void RefillCrewJobsNow();

    TArray<FVector> DropOffLocations;
    bool bDropOffsStale = true;
    FDelegateHandle LevelAddedHandle;
    FDelegateHandle LevelRemovedHandle;
    FDelegateHandle DropOffAddedHandle;
    FDelegateHandle DropOffRemovedHandle;
    FDelegateHandle DestinationsChangedHandle;
    // When each member's last counted delivery was, by player id.
    TMap<FString, double> LastDeliveryTime;
    // Each member's truck as the standing check last saw it, by player id.
    struct FKPStandingTruck
    {
        TWeakObjectPtr<ASorvoVanPawn> Van;
        FVector Location = FVector(0.0, 0.0, 0.0);
        double StillSince = 0.0;
        bool bLookedAt = false;
    };
    TMap<FString, FKPStandingTruck> StandingTrucks;
    int32 SettledTrucks = 0;

    UKPSessionState* Session = nullptr;
    FTimerHandle TickTimer;
    TSet<FString> UntakenRequestsLogged;
    // Set by the session's end sequence.
    bool bEnded = false;

    // ---- Chat, moderation, reports and the session's life ----
public:
    // A reporter files at most one report about the same player in this many seconds, and this many in a
    // session; past its size limit the report file moves aside to "reports.1.jsonl" (replacing an older one).
    static constexpr double ReportRepeatSeconds = 60.0;
    static constexpr int32 MaxReportsPerReporter = 10;
    static constexpr int64 MaxReportFileBytes = 8ll * 1024 * 1024;

    // A private session's invite code, with a limit of wrong codes per address and for the session: empty
    // when the code lets the login in, else the refusal. An address past InviteCodeGuessesPerMinute wrong
    // codes in a minute waits InviteCodeWaitSeconds, right code or not; past the session's
    // InviteCodeSessionGuessesPerMinute every new wrong guess is told to wait (FKPInviteGuessLimiter).
    FString CheckInviteCode(const FString& Options, const FString& Address, double Now);

    // The report file: "Coop/ChatReports/reports.jsonl" under the saved folder, never anything a player typed.
    static FString GetChatReportPath();
    // A report text for the file: backslashes doubled, quotes escaped, line breaks as spaces.
    static FString EscapeReportText(const FString& Text);
    // Writes one line of the report file about the target (a member, connected or not) and thanks the
    // reporter; false when nothing was written (an unknown player, or a report refused as a repeat).
    bool AppendChatReport(APlayerController* Controller, const FString& TargetPlayerId, const FString& Reason);

    // Ends the session once: every player is told why, and a second later the session closes.
    void EndSession(const FString& Reason);
    // Crew members on other machines (the players a listen host's leaving takes the session from).
    int32 CountOtherCrewMembers() const;
    // A listen host is leaving now (to its menu or the desktop): once, every other member is told that the host
    // ended the session, and the words are sent off before the host's world goes. Returns how many were told.
    int32 AnnounceHostLeaving();
    // Drops the session; a dedicated server shuts down, a listen host closes its players' connections and
    // leaves for its menu.
    void FinishEndSession();
    // Warns, clears the warning of, or removes the players who have shown no sign of life for too long, and
    // logs out a remote member whose game sent no status report, truck state or input for
    // SilentGameLimitSeconds (a line that is only kept open holds no place in the crew).
    void TickInactivity(double Now);
    // The server's frame times: a sample each tick, a log line every MonitorLogSeconds.
    void TickMonitor(double Now);
    void AddMonitorSample(double FrameMs);

    double GetEndAt() const { return EndAt; }
    const FString& GetEndReason() const { return EndReason; }
    bool IsOwnerEndPending() const { return bOwnerEndPending; }

protected:
    // A pending end the owner announced: when (world time; negative: none) and why.
    double EndAt = -1.0;
    FString EndReason;
    bool bOwnerEndPending = false;
    FTimerHandle EndTimer;
    // The frame-time monitor since its last log line.
    double MonitorLastLogTime = 0.0;
    double MonitorSumMs = 0.0;
    double MonitorPeakMs = 0.0;
    TArray<float> MonitorSamples;
    // Wrong invite codes, by address (its host part) and for the whole session.
    FKPInviteGuessLimiter InviteGuesses;
};
