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

class AActor;
class ACollectibleItem;
class AKPGameStateCoop;

DECLARE_MULTICAST_DELEGATE(FOnCoopWorldChanged);
DECLARE_MULTICAST_DELEGATE(FOnCoopChatChanged);
DECLARE_MULTICAST_DELEGATE(FOnCoopSessionStateChanged);

class UKPCoopClientSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UKPCoopClientSubsystem, UGameInstanceSubsystem)

public:
    FOnCoopWorldChanged OnCoopWorldChanged;
    FOnCoopChatChanged OnChatChanged;
    FOnCoopSessionStateChanged OnSessionStateChanged;

    // Money claims leave every this many seconds.
    static constexpr double MoneyClaimSeconds = 0.5;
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
    // The key of a world item as the crew's collected items name it: its level's package name (without a
    // play-in-editor prefix), a colon and the actor's name; empty for no item.
    static FString MakeItemKey(const AActor* Item);

    // The crew game state of the running session (set by it when it begins play).
    void SetCrewGameState(AKPGameStateCoop* State);
    AKPGameStateCoop* GetCrewGameState() const { return CrewGameState.Get(); }
    bool IsSessionActive() const { return bSessionActive; }
    bool IsInCoopSession() const { return bInCoopSession; }
    // Where this machine goes back to when it leaves or loses a session: the main menu's level when the game
    // has it, else the first gameplay level (a bare name under "/Game/Levels/").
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

    // Waiting amounts, in hundredths, and their newest descriptions, by transaction category.
    const TMap<uint8, int64>& GetPendingIncome() const { return PendingIncomeUnits; }
    const TMap<uint8, int64>& GetPendingRunningCosts() const { return PendingRunningCostUnits; }
    const TMap<uint8, FString>& GetPendingRunningCostLabels() const { return PendingRunningCostLabels; }
    int64 GetPendingRunningCostTotal() const;
    int32 GetUnclaimedIncomeChanges() const { return UnclaimedIncomeChanges; }
    int32 GetIncomeClaimsSent() const { return IncomeClaimsSent; }
    int32 GetRunningCostsSent() const { return RunningCostsSent; }

    // The host's answers.
    void NoteClaimAccepted() { ++AcceptedClaims; }
    void NotePurchaseApplied() { ++AppliedPurchases; }
    int32 GetAcceptedClaims() const { return AcceptedClaims; }
    int32 GetAppliedPurchases() const { return AppliedPurchases; }
    // What the host restores after a (re)join: kept and applied once the truck exists.
    void StoreRestoredSession(const FString& InPlayerId, const FString& Token, const TArray<uint8>& UpgradeCategories,
                              const TArray<int32>& UpgradeTiers, const TArray<FKPCargoLoad>& Cargo);
    void ApplyRestoredSession();
    // A system line of the crew chat made on this machine.
    void AddSystemLine(const FString& Text);
    void ClearChatHistory();
    // The host is ending this player's session: the reason and message the menu shows afterwards.
    void SetPendingLeave(EKPJoinError Why, const FString& Message);

    // Set once this process has hosted or joined a co-op session; false in a solo run.
    bool HasHostedOrJoinedSession() const { return bHasHostedOrJoinedSession; }
    // The process was started for a co-op session (the main menu's Play leaves it first).
    bool WasStartedForCoopSession() const { return bStartedForCoopSession; }
    void SetStartedForCoopSession(bool bStarted) { bStartedForCoopSession = bStarted; }

    // Saves the solo career, then marks the process as taking part in co-op.
    void BeginHosting();
    void BeginJoining();
    // Leaves the session and keeps Message and Flag for the multiplayer or join screen.
    void LeaveSession(bool bFlag, const FString& Message);
    bool HasPendingSessionMessage() const { return !PendingLeaveMessage.IsEmpty(); }
    // Hands the pending message and its flag over once and clears both.
    FString TakePendingSessionMessage(bool& bOutFlag);
    // Leaves co-op for the solo career and opens the first gameplay level.
    void PlaySolo();

    // False when another crew member already took this one-shot item.
    bool CanClaimItem(const ACollectibleItem* Item) const;
    // Reports a completed collection: a client sends the claim to the host, which recomputes it from its
    // own item and answers with the truck's cargo; the host records its own collections directly.
    void NotifyCollected(ACollectibleItem* Item, EWasteType WasteType, float WeightKg, float SellValue, float Fraction);
    int32 GetClaimsSent() const { return ClaimsSent; }

    // Adds a line to the crew chat (muted senders' player lines are dropped, blocked words masked).
    void HandleChatLine(const FKPChatLine& Line);
    void MutePlayer(const FString& InPlayerId) { MutedPlayerIds.Add(InPlayerId); }
    const TArray<FKPChatHistoryEntry>& GetChatHistory() const { return ChatHistory; }
    int32 GetChatHistoryLimit() const { return ChatHistoryLimit; }
    // Masks each blocked word (whole words, any case) with asterisks.
    static FString FilterBlockedWords(const FString& Text, const TArray<FString>& BlockedWords);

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
    int32 ChatLinesReceived = 0;
    FString PlayerId;
    FString PlayerName;
    FDelegateHandle TickerHandle;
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
    FString RestoredPlayerId;
    FString ReconnectToken;
    bool bRestorePending = false;
    TArray<uint8> RestoredUpgradeCategories;
    TArray<int32> RestoredUpgradeTiers;
    TArray<FKPCargoLoad> RestoredCargo;
    FString LastJoinAddress;
    FString LastInviteCode;
    int32 ChatHistoryLimit = FKPChatHistoryEntry::UninitialisedHistoryLimit;
    TArray<FKPChatHistoryEntry> ChatHistory;
    TSet<FString> MutedPlayerIds; // player ids compare without case
    EKPChatDisplayMode ChatDisplayMode = EKPChatDisplayMode::Docked;
    bool bProfanityFilter = true;
    int32 ChatLinesSinceClear = 0;
    EKPJoinError PendingLeaveError = EKPJoinError::None;
    FString PendingLeaveMessage;
    EKPJoinError JoinError = EKPJoinError::None;
    FString JoinErrorMessage;
    bool bCoopActive = false;
    bool bInCoopWorld = false;
    bool bLeaving = false;
    bool bHasHostedOrJoinedSession = false;
    bool bStartedForCoopSession = false;
    bool bPendingLeaveFlag = false;
};
