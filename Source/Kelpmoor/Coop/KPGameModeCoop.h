#pragma once
// The co-op game mode: the world game mode without the solo career's fleet, intro and tiredness. On the
// host it keeps the session (the crew pool, its ledger and the crew's shared state) and is the one entry
// for every request a player sends: each server call of a player's co-op controller component lands in
// the handler of the same name here.
#include "Engine/Net/NetSerialization.h"
#include "Kelpmoor/Framework/WorldGameMode.h"
#include "Kelpmoor/Types/CoopRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class ACollectibleItem;
class AController;
class APlayerController;
class UKPSessionState;

class AKPGameModeCoop : public AWorldGameMode
{
    KP_CLASS(AKPGameModeCoop, AWorldGameMode)

public:
    // How far beyond its collection sphere a claimed item may lie (the truck moves while the claim travels).
    static constexpr double ClaimReachAllowanceCm = 500.0;

    AKPGameModeCoop();

    // The world's game mode when it is the co-op one (on the host only), else null.
    static AKPGameModeCoop* Get(const UObject* WorldContext);

    void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
    FString InitNewPlayer(APlayerController* NewPlayerController, const FUniqueNetIdRepl& UniqueId, const FString& Options,
                          const FString& Portal = FString()) override;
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
    // A claim is checked against the host's own item and the sender's truck (the item exists and can be
    // collected, lies within reach, its type fits and has room, a one-shot item is taken once); the host's
    // numbers go into its copy of the truck, the item is emptied or taken, and the sender is answered.
    // The claim's type, kilograms, value, fraction and location are not trusted.
    bool HandleClaimCollection(APlayerController* Controller, const FString& ItemKey, bool bStableItem, bool bOneShot,
                               uint8 WasteType, float WeightKg, float SellValue, float Fraction,
                               const FVector_NetQuantize& ItemLocation);
    void HandleClaimIncome(APlayerController* Controller, int64 ClaimId, int64 Units, uint8 Category, const FString& What);
    void HandleDecidePurchase(APlayerController* Controller, int32 RequestId, bool bApprove);
    void HandleHostCommand(APlayerController* Controller, EKPHostCommand Command, const FString& TargetPlayerId, int32 Arg);
    void HandlePlacePing(APlayerController* Controller, const FVector_NetQuantize& Location);
    void HandleReportPlayer(APlayerController* Controller, const FString& TargetPlayerId, const FString& Reason);
    void HandleReportStatus(APlayerController* Controller, EKPTruckStatus Status, const TArray<FKPCargoLoad>& Cargo,
                            bool bHadInput);
    // Puts the player's truck back at its start: at most once per RespawnCooldownSeconds, for
    // RespawnCostCredits from the crew pool (less when there is less; nothing stops the respawn).
    void HandleRequestRespawn(APlayerController* Controller);
    // Buys the next tier of an upgrade category for the player's truck from the crew pool and answers.
    void HandleRequestUpgrade(APlayerController* Controller, uint8 Category, int32 TierIndex);
    void HandleRunningCost(APlayerController* Controller, int64 SpendId, int64 Units, uint8 Category, const FString& What);
    void HandleSendChat(APlayerController* Controller, const FString& Text);

    // A refused or impossible request of a player: counted against that player and logged with Reason.
    void NoteSuspicious(const AController* Controller, const FString& Reason);
    int32 GetSuspicionCount(const AController* Controller) const;
    // The player's co-op id on this host (its name when it has none).
    static FString GetCoopPlayerId(const AController* Controller);

protected:
    // A checked request this host does not take yet: logged once per kind.
    void NoteUntakenRequest(const TCHAR* What);
    // The claim's refusal reason, or empty when the host loaded the item into the sender's truck.
    FString ApplyClaim(APlayerController* Controller, const FString& ItemKey, float& OutKg, float& OutValue,
                       EWasteType& OutType);

    UKPSessionState* Session = nullptr;
    // Refused requests per player (by the player's co-op id on this host).
    TMap<FString, int32> SuspicionCountByPlayer;
    TSet<FString> UntakenRequestsLogged;
    // Set by the session's end sequence.
    bool bEnded = false;
};
