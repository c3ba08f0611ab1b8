#pragma once
// The co-op side of the player controller: the calls a client makes to the host, and the host's answers.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Net/RemoteCall.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Types/CargoRecords.h"

// A career action a crew member sent, as the host receives it.
struct FKPCareerActionRequest
{
    EKPCareerAction Action = EKPCareerAction::AcceptContract;
    int32 IntArg = 0;
    FName NameArg;
    float FloatArg = 0.f;
};

// A crew member's claim of a completed collection, as sent to the host. The host trusts none of its numbers.
struct FKPCollectionClaim
{
    FString ItemKey;
    bool bStable = true;
    bool bOneShot = true;
    EWasteType WasteType = EWasteType::MixedWaste;
    float WeightKg = 0.f;
    float SellValue = 0.f;
    float Fraction = 1.f;
    FVector ItemLocation = FVector(0.0, 0.0, 0.0);
};

class UKPCoopControllerComponent : public UActorComponent
{
    KP_CLASS(UKPCoopControllerComponent, UActorComponent)

public:
    // Pings asked for and not yet acknowledged by the host.
    TArray<FVector> PendingPings;
    // Claims sent and not yet answered by the host.
    TArray<FKPCollectionClaim> PendingClaims;

    // Asks the host for a crew ping at Location.
    void ServerPlacePing(const FVector& Location);
    // Sends a collection claim to the host (run there by the host's copy of this component).
    void ServerClaimCollection(const FKPCollectionClaim& Claim);
    // Career actions made on a client without a link to the host (kept, never applied there).
    TArray<FKPCareerActionRequest> PendingCareerActions;
    // A career action for the host: on the host it goes to the checked host entries of the contract board
    // and the card subsystem with this component's controller as the sender; a client sends it to the host
    // (and keeps it in PendingCareerActions when it has no link to one).
    void ServerCareerAction(EKPCareerAction Action, int32 IntArg, FName NameArg, float FloatArg);
    // The career action on its way from a client to the host (run there with this component's controller
    // as the sender; the host entries check everything in it).
    KP_RPC(ServerSendCareerAction)
    void ServerSendCareerAction_Implementation(EKPCareerAction Action, int32 IntArg, FName NameArg, float FloatArg);
    // The host's rate limit of one sender's career actions: at most MaxCareerActionsPerSecond in any second.
    static constexpr int32 MaxCareerActionsPerSecond = 8;
    bool AdmitCareerAction(double NowSeconds);

    // The host's answer: the truck's cargo as the host sees it.
    void ClientReceiveCargo(const TArray<FWasteCargoLoad>& Loads);

    // Asks the host to put this player's truck back at the depot (the host's respawn rules decide).
    KP_RPC(ServerRequestRespawn)
    void ServerRequestRespawn_Implementation();
    // Asks the host to buy tier TierIndex of an upgrade category (an EUpgradeCategory value) for this
    // player's truck from the crew pool; the host checks it from its own state and answers.
    KP_RPC(ServerRequestUpgrade)
    void ServerRequestUpgrade_Implementation(uint8 Category, int32 TierIndex);
    // The host's answer to an upgrade request: a bought tier is installed on the local truck, a refusal
    // is shown as a system line.
    KP_RPC(ClientPurchaseResult)
    void ClientPurchaseResult_Implementation(uint8 Category, int32 TierIndex, bool bOk, FString Reason);
    // A line from the host for this player only, shown in the crew chat.
    KP_RPC(ClientSystemMessage)
    void ClientSystemMessage_Implementation(FString Text);

    // Host only: world time of this player's last respawn.
    double LastRespawnTime = -1000.0;
    // On a client: upgrade answers applied, refused purchases, and the host's lines received.
    int32 AppliedPurchases = 0;
    int32 FailedPurchases = 0;
    TArray<FString> ReceivedSystemMessages;

protected:
    // The one host entry for an upgrade request (from either call): checked, bought, answered.
    void HostHandleUpgradeRequest(FName CategoryName, int32 TierIndex);

    // When the host admitted this sender's recent career actions.
    TArray<double> RecentCareerActionSeconds;
};
