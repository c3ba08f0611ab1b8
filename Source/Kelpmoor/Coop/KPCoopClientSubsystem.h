#pragma once
// The co-op client on every player's machine: identity, joining and leaving, forwarding money changes,
// claims and status to the host, and the crew chat.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Types/CoopRecords.h"
#include "Kelpmoor/Types/WasteType.h"
#include "Engine/Net/NetTypes.h"

class AActor;
class UNetDriver;
class UWorld;
class ACollectibleItem;
class AKPGameStateCoop;
class UKPCoopControllerComponent;

DECLARE_MULTICAST_DELEGATE(FOnCoopWorldChanged);

class AKPPlayerStateCoop;

// What the player typed, as the chat input reads it.
enum class EKPChatInputKind : uint8
{
    Text,
    Command,
    Empty
};

struct FKPChatCommand
{
    EKPChatInputKind Kind = EKPChatInputKind::Empty;
    // The command word in lower case, or the whole trimmed text of plain chat.
    FString Name;
    TArray<FString> Args;
};
DECLARE_MULTICAST_DELEGATE(FOnCoopChatChanged);
DECLARE_MULTICAST_DELEGATE(FOnCoopSessionStateChanged);

class UKPCoopClientSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UKPCoopClientSubsystem, UGameInstanceSubsystem)

public:
    FOnCoopWorldChanged OnCoopWorldChanged;
    FOnCoopChatChanged OnChatChanged;
    FOnCoopSessionStateChanged OnSessionStateChanged;

    // Money claims leave every this many seconds, status reports every StatusReportSeconds.
    static constexpr double MoneyClaimSeconds = 0.5;
    static constexpr double StatusReportSeconds = 2.0;
    // A move of the truck farther than this between two reports counts as the player being there, cm.
    static constexpr double ActivityMoveCm = 200.0;
    // A bonus is claimed with the crew's delivery income when it comes within this many seconds of it.
    static constexpr double BonusClaimWindowSeconds = 3.0;

    // Server time (host's clock) of an inactivity removal and of an announced session end; 0: none.
    float AfkWarningDeadline = 0.f;
    float SessionEndDeadline = 0.f;
    FString SessionEndReason;

    static UKPCoopClientSubsystem* Get(const UObject* WorldContext);
    // Non-null only while the context's game world takes part in a co-op session.
    static UKPCoopClientSubsystem* GetIfInSession(const UObject* WorldContext);

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // This player's co-op id (the command line's "KPPlayerId=", else the one this machine keeps).
    const FString& GetPlayerId() const { return PlayerId; }
    // An id the host records for this machine's player (compared without case): this player's co-op id, or
    // the id the host gave the local player state (its name when the player joined without one).
    bool IsOwnPlayerId(const FString& Id) const;
    // The crew handle (what the host sends in place of player ids) is this machine's player's.
    bool IsOwnCrewHandle(const FString& Handle) const;
    // The key of a world item as the crew's collected items name it: its level's package name (without a
    // play-in-editor prefix), a colon and the actor's name; empty for no item.
    static FString MakeItemKey(const AActor* Item);

    // The crew game state of the running session (set by it when it begins play).
    void SetCrewGameState(AKPGameStateCoop* State);
    AKPGameStateCoop* GetCrewGameState() const { return CrewGameState.Get(); }
    bool IsSessionActive() const { return bSessionActive; }
    // Where this machine goes back to when it leaves or loses a session: "/Game/Levels/L_MainMenu" when the
    // game has it, else the first gameplay level (a bare name under "/Game/Levels/").
    static FString GetReturnMap();
    // Switches the economy's crew-pool mode on (the displayed funds are the pool; a lost connection returns
    // to GetReturnMap) or off (own funds again).
    void SetSessionActive(bool bActive);
    // The replicated pool changed: the displayed funds follow it.
    void HandlePoolUnitsChanged(int64 PoolUnits, int64 DeltaUnits);
    // The economy's money handler in pool mode: returns the change applied on this machine. Delivery
    // income (and a bonus right after it) is claimed from the host; running costs are limited by the pool
    // less what is already waiting and wait for the host per category; anything else is not applied.
    float HandlePoolMoneyChange(float Amount, ECompanyTransactionCategory Category, const FString& Description);
    // Sends what waits: one income claim per income category, one running cost per spending category.
    void FlushMoneyClaims();
    // Tells the host the truck's status (Spawning without a truck, Driving above 150 cm/s, else
    // Collecting), its cargo, and whether the player pressed anything or moved the truck over 2 m since
    // the last report.
    void ReportStatus();
    int32 GetStatusReportsSent() const { return StatusReportsSent; }
    // Whether the last status report said the player had been active.
    bool DidLastReportHaveInput() const { return bLastReportHadInput; }

    // Waiting amounts, in hundredths, and their newest descriptions, by transaction category.
    const TMap<uint8, int64>& GetPendingIncome() const { return PendingIncomeUnits; }
    const TMap<uint8, int64>& GetPendingRunningCosts() const { return PendingRunningCostUnits; }
    const TMap<uint8, FString>& GetPendingRunningCostLabels() const { return PendingRunningCostLabels; }
    int64 GetPendingRunningCostTotal() const;
    int32 GetUnclaimedIncomeChanges() const { return UnclaimedIncomeChanges; }
    int32 GetIncomeClaimsSent() const { return IncomeClaimsSent; }
    // The id of the newest income claim sent (0 before the first).
    int64 GetLastClaimId() const { return LastClaimId; }
    int32 GetRunningCostsSent() const { return RunningCostsSent; }

    // The host's answers.
    void NoteClaimAccepted() { ++AcceptedClaims; }
    void NotePurchaseApplied() { ++AppliedPurchases; }
    int32 GetAcceptedClaims() const { return AcceptedClaims; }
    int32 GetAppliedPurchases() const { return AppliedPurchases; }
    // What the host restores after a (re)join: kept and applied once the truck exists.
    // Driving: the truck's fuel and condition and the driver's tiredness and experience the host kept with
    // the player's place (invalid: nothing kept, the truck starts as it comes).
    void StoreRestoredSession(const FString& InPlayerId, const FString& Token, const TArray<uint8>& UpgradeCategories,
                              const TArray<int32>& UpgradeTiers, const TArray<FKPCargoLoad>& Cargo,
                              const FKPDriverState& Driving = FKPDriverState());
    void ApplyRestoredSession();
    // What this game says of its truck and driver in its status reports (invalid without a truck).
    FKPDriverState ReadDriverState() const;
    // Hands the day the host booked for this player (its player state's) to the day's summary, every money flush.
    void NoteBookedEarnings();
    // A system line of the crew chat made on this machine. Every stored line is also written to the log
    // ("Crew chat: [CREW] <text>" for a system line, "Crew chat: <sender>: <text>" otherwise).
    void AddSystemLine(const FString& Text);
    void ClearChatHistory();

    // ---- Identity, hosting and joining ----

    // This player's display name (the command line's "KPName=", else the stored one, else "Driver-" and
    // the id's first four characters).
    FString GetDisplayName() const { return DisplayName; }
    // Cleans the name, keeps it and writes it to the user settings at once.
    void SetDisplayName(const FString& Name);
    // This process is or has been in co-op: set by the command line (a co-op server, or "-KPCoopSession"),
    // by hosting and by joining, never cleared while the process runs.
    bool IsInCoopSession() const { return bInCoopSession; }
    // This process has hosted or joined a session through this client (the solo career is never saved
    // again in it); false in a solo run.
    bool HasHostedOrJoinedSession() const { return bHostedOrJoined; }
    // Opens the session's area as a listen server on this PC with the host's own join options: the solo
    // career is saved first (once), the travel happens on the next frame. False with OutError when there
    // is no world or the area is no co-op area.
    bool HostListenSession(const FKPHostOptions& Options, FString& OutError);
    // This player's join options: "?Name=%s?KPCompat=%s?KPPid=%s?KPName=%s", then "?KPCode=" with the
    // code's letters and digits (upper case) when any, and "?KPToken=" with the host's token when asked for
    // and there is one.
    FString BuildJoinOptions(const FString& Code, bool bIncludeToken) const;
    // Sets this game up to join Target (its seat there, the last address and code, no leave pending) and
    // gives the join options, with the seat's token when one is kept for that address.
    FString BeginJoin(const FString& Target, const FString& Code);
    // Free text inside a URL option: spaces become "+", control characters, "\", "#", "&", "/", ":", "="
    // and "?" are dropped; at most 40 characters.
    static FString SanitizeOptionValue(const FString& Text);
    // "host[:port]" (port 7777 when none is given); no white space, "#", "/", "?", a second colon, an
    // empty host or a port outside 1..65535.
    static bool ValidateJoinAddress(const FString& Text, FString& OutHost, int32& OutPort);
    // Joins the session at Address (the solo career saved first, once); the host's token goes along only
    // when the address is the last one joined. False with OutError for a bad address or no world; how the
    // connection goes is told later through the engine's failure events.
    bool JoinByAddress(const FString& Address, const FString& Code, FString& OutError);
    // A server's address as a player writes it to join ("host:port?Name=A", on the command line): the same
    // join the menus make, with this game's own build id, player id, name and (for the last address joined)
    // token; "Name" (or "KPName") names the player for this run, "KPCode" is the invite code, and any other
    // option the player gave goes along encoded as free text. A URL that carries "KPPid" already was made
    // by a join and is returned as it is, as is one whose address is not valid.
    FString CompleteJoinURL(const FString& URL);
    // The login options of the host's own player in a crew session this PC hosts from a command line
    // ("L_World?listen?...?game=...KPGameModeCoop?Name=Hosty"): this game's own build id, player id and name
    // follow, so the host passes its own login like any member; "Name" names the host for this run. Options
    // that carry "KPPid" (the menu's hosting) are returned as they are.
    FString CompleteHostLogin(const FString& Options);
    bool CanRejoin() const { return !LastJoinAddress.IsEmpty() && !ReconnectToken.IsEmpty(); }
    // The seat this player holds in the session at Address ("host[:port]", as typed or joined): the player
    // id and reconnect token the host gave it. False when this game holds no seat there. Every way of
    // joining asks this, so a game started again after a crash takes back its own seat.
    bool GetSeatFor(const FString& Address, FString& OutPlayerId, FString& OutToken) const;
    // The seat is kept on disk beside the user settings (Saved/Config/CrewSeat.ini, readable by the user
    // only) until the session's longest life has passed, so a game started again finds it; forgetting it
    // empties the token here and there. Each copy of the game on this PC keeps its own seat there, by address
    // and player id, marked as held by this process (FKPCrewSeats).
    void KeepSeat();
    void ForgetSeat();
    bool Rejoin(FString& OutError);
    // Back to the solo career: a process that has been in co-op starts itself afresh without
    // "-KPCoopSession" and exits; otherwise (or when that start fails) the first gameplay level opens here.
    void PlaySolo();
    const FString& GetLastJoinAddress() const { return LastJoinAddress; }
    const FString& GetReconnectToken() const { return ReconnectToken; }
    const FString& GetRestoredPlayerId() const { return RestoredPlayerId; }
    // The code the session service gave the last hosted request.
    FString InviteCode;

    // ---- Failures and leaving ----

    // The join error's name ("SessionFull") and the player's text of it (empty for None; Unknown's for
    // any value outside the list).
    static FString GetJoinErrorName(EKPJoinError Error);
    static FText GetJoinErrorText(EKPJoinError Error);
    // The error a failure text tells: the host's "KPJOIN:<name>:<message>" first, else its words.
    static EKPJoinError ClassifyJoinFailure(const FString& Text);
    void HandleNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType,
                              const FString& ErrorText);
    void HandleTravelFailure(UWorld* World, ETravelFailure::Type FailureType, const FString& ErrorText);
    // The host is ending this player's session (ClientLeaving): the reason and message the menu shows
    // afterwards. A kick or ban drops the token; when the host's connection close never comes, the player
    // leaves by itself 3 s later.
    void SetPendingLeave(EKPJoinError Reason, const FString& Message);
    // Leaves now for GetReturnMap, keeping Reason and Message for the menu (None and no message: a silent
    // leave). A second call within 2 s travels nowhere.
    void LeaveSession(EKPJoinError Reason, const FString& Message);
    void SetLastFailure(EKPJoinError Reason, const FString& Message);
    // Hands the waiting failure out once.
    bool TakeLastFailure(EKPJoinError& OutReason, FString& OutMessage);
    bool HasLastFailure() const { return !LastFailureMessage.IsEmpty(); }
    const FString& GetLastFailureMessage() const { return LastFailureMessage; }
    EKPJoinError GetPendingLeaveReason() const { return PendingLeaveReason; }
    bool IsReturningToMenu() const { return bReturningToMenu; }

    // False when another crew member already took this one-shot item.
    bool CanClaimItem(const ACollectibleItem* Item) const;
    // Claims a completed collection from the host (the host's own player too), which bounds it by its own
    // copy of the item and answers with what it accepted.
    void NotifyCollected(ACollectibleItem* Item, EWasteType WasteType, float WeightKg, float SellValue, float Fraction);
    int32 GetClaimsSent() const { return ClaimsSent; }
    // "Coop.Books": the crew's books as this machine has them, one log line each.
    static void ConsoleBooks(UWorld* World);
    // The kilograms the oldest unanswered claim of ItemKey asked for (forgotten now); -1 when there is none.
    float TakeSentClaimKg(const FString& ItemKey);

    // Adds a line to the crew chat: a muted sender's lines are dropped (never a system line), the filtered
    // copy is made, the oldest lines beyond the limit go; UnreadCount and ChatChangeCount count it.
    void HandleChatLine(const FKPChatLine& Line);
    const TArray<FKPChatHistoryEntry>& GetChatHistory() const { return ChatHistory; }
    int32 GetChatHistoryLimit() const { return ChatHistoryLimit; }
    // Lines received since the chat was last read (the crew HUD resets it), and every change of the chat.
    int32 UnreadCount = 0;
    int32 ChatChangeCount = 0;

    // This player's own mute list (by player id, for the life of the process) and chat preferences, the
    // preferences written to section "KPCoop" of the user settings.
    void SetMuted(bool bMuted, const FString& InPlayerId);
    bool IsMuted(const FString& InPlayerId) const { return MutedPlayerIds.Contains(InPlayerId); }
    void SetChatDisplayMode(EKPChatDisplayMode Mode);
    EKPChatDisplayMode GetChatDisplayMode() const { return ChatDisplayMode; }
    void SetProfanityFilter(bool bOn);
    bool IsProfanityFilterOn() const { return bProfanityFilter; }

    // Masks the blocked words however they are spelled: a word read through "-", "." and "_" between its
    // letters and "*" inside it, "4" read as "a", "3" as "e" and so on, repeated letters squeezed, and a
    // blocked word of four letters or more also at the start of a longer one. The whole span of a masked
    // word turns to "*"; emojis stay.
    static FString FilterBlockedWords(const FString& Text, const TArray<FString>& BlockedWords);
    // Plain text, or "/word" and its arguments (a double-quoted argument may hold spaces).
    static FKPChatCommand ParseChatCommand(const FString& Text);
    // Every ":name:" of an emoji (1 to 16 characters, no space) as that emoji's character.
    static FString ReplaceEmojiShortcodes(const FString& Text);
    // The first crew player whose name or crew handle is Text (any case).
    static AKPPlayerStateCoop* FindPlayerByNameOrId(const AKPGameStateCoop* Crew, const FString& Text);
    // Runs what the player typed in the chat: sends plain text (with its emojis) or runs a command;
    // returns the reply for this player only (empty: nothing to show), also written to the log as "Crew chat
    // reply: <reply>".
    FString RunChatCommand(const FString& Input);
    // Sends an owner's command through the local player's co-op component (nothing without one).
    void SendHostCommand(EKPHostCommand Command, const FString& TargetPlayerId, int32 Arg);
    // Asks the host to buy a crew item from the pool, and (the owner) to approve or decline a purchase
    // request, through the local player's co-op component; nothing is sent or reported without one.
    void BuySharedItem(EKPSharedItem Item);
    void DecidePurchase(int32 RequestId, bool bApprove);

protected:
    // Every frame: follows the world into and out of a session and sends the money claims.
    bool Tick(float DeltaSeconds);
    // This game instance's world runs networked or holds a crew game state.
    bool IsWorldInSession() const;

    int32 IncomeClaimsSent = 0;
    int32 RunningCostsSent = 0;
    int32 ClaimsSent = 0;
    int32 AcceptedClaims = 0;
    int32 AppliedPurchases = 0;
    int32 UnclaimedIncomeChanges = 0;
    FString PlayerId;
    FString DisplayName;
    FDelegateHandle TickerHandle;
    FDelegateHandle NetworkFailureHandle;
    FDelegateHandle TravelFailureHandle;
    FDelegateHandle PendingLeaveTicker;
    FDelegateHandle ReturnGuardTicker;
    bool bSessionActive = false;
    bool bInCoopSession = false;
    TWeakObjectPtr<AKPGameStateCoop> CrewGameState;
    // Hundredths of a credit waiting for the host, with the newest description, by transaction category:
    // income claims, and running costs (each category leaves as its own charge).
    TMap<uint8, int64> PendingIncomeUnits;
    TMap<uint8, FString> PendingIncomeLabels;
    TMap<uint8, int64> PendingRunningCostUnits;
    TMap<uint8, FString> PendingRunningCostLabels;
    double IncomeCarry = 0.0;
    double LastDeliveryIncomeTime = -1000.0;
    int64 NextClaimId = 1;
    int64 NextSpendId = 1;
    int64 LastClaimId = 0;
    double MoneyClaimTimer = 0.0;
    double StatusTimer = 0.0;
    int32 StatusReportsSent = 0;
    // The input router's time of the player's last interaction as last seen, and whether there was one (or
    // a move of the truck) since the last status report.
    double LastInputTime = 0.0;
    bool bHadActivity = false;
    bool bLastReportHadInput = false;
    FVector LastReportedLocation = FVector(0.0, 0.0, 0.0);
    // Collection claims waiting for their answer, oldest first (at most MaxSentClaims).
    struct FSentClaim
    {
        FString ItemKey;
        float WeightKg = 0.f;
    };
    static constexpr int32 MaxSentClaims = 64;
    TArray<FSentClaim> SentClaims;
    // Charges this machine took from the pool that the host's pool has not shown yet.
    int64 UnseenSpendUnits = 0;
    double LastChargeTime = 0.0;
    static constexpr double UnseenChargeWaitSeconds = 3.0;
    FString RestoredPlayerId;
    FString ReconnectToken;
    // Start-up: the seat kept on disk by an earlier run, while it may still be live.
    void LoadKeptSeat();
    // Takes the seat this PC keeps for this game at Address (any address when empty) and holds it; false
    // when none is free for it.
    bool TakeKeptSeat(const FString& Address);
    // The seat this game holds is played in by another running copy of the game.
    bool IsSeatHeldElsewhere() const;
    void AdoptSeat(const struct FKPKeptSeat& Seat);
    // The name the seat this game took up was kept under (empty: none taken up).
    FString SeatName;
    // "KPPlayerId=" named this game's player for this run.
    bool bPlayerIdForThisRun = false;
    bool bRestorePending = false;
    TArray<uint8> RestoredUpgradeCategories;
    TArray<int32> RestoredUpgradeTiers;
    TArray<FKPCargoLoad> RestoredCargo;
    FKPDriverState RestoredDriving;
    // The host's restore of this session has come in (the driver's state is reported from then on).
    bool bSessionRestored = false;
    // RunChatCommand's work: the reply to what the player typed.
    FString AnswerChatInput(const FString& Input);
    FString LastJoinAddress;
    FString LastInviteCode;
    int32 ChatHistoryLimit = FKPChatHistoryEntry::UninitialisedHistoryLimit;
    TArray<FKPChatHistoryEntry> ChatHistory;
    TSet<FString> MutedPlayerIds; // player ids compare without case
    EKPChatDisplayMode ChatDisplayMode = EKPChatDisplayMode::Docked;
    bool bProfanityFilter = true;
    EKPJoinError LastFailureReason = EKPJoinError::None;
    FString LastFailureMessage;
    EKPJoinError PendingLeaveReason = EKPJoinError::None;
    FString PendingLeaveMessage;
    bool bReturningToMenu = false;
    bool bHostedOrJoined = false;

    // Saves the solo career before this process first enters co-op, then marks it as in co-op.
    void EnterCoop();
    // The world of this game instance, or null.
    UWorld* GetInstanceWorld() const;
};
