#pragma once
// A player's channel to and from the host, on the player controller: every request a player makes (the
// host's own player too) is one server call handed unchanged to the co-op game mode's handler of the
// same name, and every answer to that player alone is one client call.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Net/NetSerialization.h"
#include "Engine/Net/RemoteCall.h"
#include "Kelpmoor/Types/CoopRecords.h"

class AKPGameModeCoop;
class APlayerController;
class UKPCoopClientSubsystem;

class UKPCoopControllerComponent : public UActorComponent
{
    KP_CLASS(UKPCoopControllerComponent, UActorComponent)

public:
    UKPCoopControllerComponent();

    // Server calls (reliable, except the status report).
    KP_RPC(ServerBuySharedItem)
    void ServerBuySharedItem_Implementation(EKPSharedItem Item);
    KP_RPC(ServerCareerAction)
    void ServerCareerAction_Implementation(EKPCareerAction Action, int32 IntArg, FName NameArg, float FloatArg);
    KP_RPC(ServerClaimCollection)
    void ServerClaimCollection_Implementation(const FString& ItemKey, bool bStableItem, bool bOneShot, uint8 WasteType,
                                              float WeightKg, float SellValue, float Fraction,
                                              const FVector_NetQuantize& ItemLocation);
    KP_RPC(ServerClaimIncome)
    void ServerClaimIncome_Implementation(int64 ClaimId, int64 Units, uint8 Category, const FString& What);
    KP_RPC(ServerDecidePurchase)
    void ServerDecidePurchase_Implementation(int32 RequestId, bool bApprove);
    KP_RPC(ServerHostCommand)
    void ServerHostCommand_Implementation(EKPHostCommand Command, const FString& TargetPlayerId, int32 Arg);
    KP_RPC(ServerPlacePing)
    void ServerPlacePing_Implementation(const FVector_NetQuantize& Location);
    KP_RPC(ServerReportPlayer)
    void ServerReportPlayer_Implementation(const FString& TargetPlayerId, const FString& Reason);
    KP_RPC(ServerReportStatus)
    void ServerReportStatus_Implementation(EKPTruckStatus Status, const TArray<FKPCargoLoad>& Cargo, bool bHadInput,
                                           const FKPDriverState& Driving);
    KP_RPC(ServerRequestRespawn)
    void ServerRequestRespawn_Implementation();
    KP_RPC(ServerRequestUpgrade)
    void ServerRequestUpgrade_Implementation(uint8 Category, int32 TierIndex);
    KP_RPC(ServerRunningCost)
    void ServerRunningCost_Implementation(int64 SpendId, int64 Units, uint8 Category, const FString& What);
    KP_RPC(ServerSendChat)
    void ServerSendChat_Implementation(const FString& Text);

    // Client calls (reliable), from the host to this player.
    KP_RPC(ClientAfkWarning)
    void ClientAfkWarning_Implementation(float SecondsLeft);
    KP_RPC(ClientChatCleared)
    void ClientChatCleared_Implementation();
    KP_RPC(ClientChatLine)
    void ClientChatLine_Implementation(const FKPChatLine& Line);
    KP_RPC(ClientCollectionResult)
    void ClientCollectionResult_Implementation(const FString& ItemKey, bool bAccepted, uint8 WasteType, float WeightKg,
                                               float SellValue, const FString& Reason);
    KP_RPC(ClientLeaving)
    void ClientLeaving_Implementation(EKPJoinError Why, const FString& Message);
    KP_RPC(ClientPurchaseResult)
    void ClientPurchaseResult_Implementation(uint8 Category, int32 TierIndex, bool bOk, const FString& Reason);
    KP_RPC(ClientRestoreSession)
    void ClientRestoreSession_Implementation(const FString& PlayerId, const FString& Token,
                                             const TArray<uint8>& UpgradeCategories, const TArray<int32>& UpgradeTiers,
                                             const TArray<FKPCargoLoad>& Cargo, bool bReconnected,
                                             const FKPDriverState& Driving);
    KP_RPC(ClientSessionEnding)
    void ClientSessionEnding_Implementation(float SecondsLeft, const FString& Reason);
    KP_RPC(ClientSystemMessage)
    void ClientSystemMessage_Implementation(const FString& Text);

    // The host's rate limit of one sender's career actions: at most MaxCareerActionsPerSecond in any second.
    static constexpr int32 MaxCareerActionsPerSecond = 8;
    bool AdmitCareerAction(double NowSeconds);

    // On the owning client: collection claims the host refused, and purchases it refused.
    int32 RejectedClaims = 0;
    int32 FailedPurchases = 0;

protected:
    // The host's co-op game mode and the requesting controller, for a server call.
    AKPGameModeCoop* GetHostMode() const;
    APlayerController* GetRequester() const;
    // The owning client's co-op client subsystem, for a client call.
    UKPCoopClientSubsystem* GetClient() const;

    // When the host admitted this sender's recent career actions.
    TArray<double> RecentCareerActionSeconds;
};
