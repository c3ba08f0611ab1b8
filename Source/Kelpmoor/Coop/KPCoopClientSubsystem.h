#pragma once
// The co-op client on every player's machine: identity, joining and leaving, forwarding money changes,
// claims and status to the host, and the crew chat.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Types/CoopRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class ACollectibleItem;

DECLARE_MULTICAST_DELEGATE(FOnCoopWorldChanged);
DECLARE_MULTICAST_DELEGATE(FOnCoopChatChanged);

// A further state handed to another component of the local truck once it exists.
struct FKPPendingSetupEntry
{
    uint8 Key = 0;
    int32 Value0 = 0;
    int32 Value1 = 0;
    int32 Value2 = 0;
};

class UKPCoopClientSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UKPCoopClientSubsystem, UGameInstanceSubsystem)

public:
    FOnCoopWorldChanged OnCoopWorldChanged;
    FOnCoopChatChanged OnChatChanged;

    // Key under which spending from the crew pool is queued.
    static constexpr uint8 SpendKey = 255;

    static UKPCoopClientSubsystem* Get(const UObject* WorldContext);
    // Non-null only while the context's game world takes part in a co-op session.
    static UKPCoopClientSubsystem* GetIfInSession(const UObject* WorldContext);

    void Initialize(FSubsystemCollectionBase& Collection) override;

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
    int32 IncomeReportsSent = 0;
    int32 SpendReportsSent = 0;
    int32 ClaimsSent = 0;
    int32 IgnoredIncomeChanges = 0;
    int32 ChatLinesReceived = 0;
    int64 LastIncomeReportSequence = 0;
    EKPJoinError LastJoinError = EKPJoinError::None;
    FString PlayerId;
    FString PlayerName;
    FDelegateHandle TickerHandle;
    FDelegateHandle NetworkFailureHandle;
    FDelegateHandle TravelFailureHandle;
    TMap<uint8, int64> QueuedMoneyUnits; // hundredths of a credit, per transaction category (255: pool spending)
    TMap<uint8, FString> QueuedMoneyTexts;
    double ReportSendTimer = 0.0;
    double IncomeRemainder = 0.0;
    double LastCoreIncomeTime = -100.0;
    int64 NextIncomeSequence = 1;
    int64 NextSpendSequence = 1;
    double StatusReportTimer = 0.0;
    double LastObservedTime = 0.0;
    FVector LastReportedLocation = FVector(0.0, 0.0, 0.0);
    bool bStatusReportDue = false;
    bool bPendingTruckSetup = false;
    TArray<uint8> PendingUpgradeCategories;
    TArray<int32> PendingUpgradeLevels;
    TArray<FKPPendingSetupEntry> PendingSetupEntries;
    FString JoinToken;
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
