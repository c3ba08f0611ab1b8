#pragma once
// The co-op side of the player controller: the calls a client makes to the host, and the host's answers.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ActorComponent.h"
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
    // Career actions sent and not yet delivered to the host (on a client).
    TArray<FKPCareerActionRequest> PendingCareerActions;
    // A career action for the host: on the host it goes to the checked host entries of the contract board
    // and the card subsystem with this component's controller as the sender; on a client it waits for the
    // link to the host.
    void ServerCareerAction(EKPCareerAction Action, int32 IntArg, FName NameArg, float FloatArg);
    // The host's rate limit of one sender's career actions: at most MaxCareerActionsPerSecond in any second.
    static constexpr int32 MaxCareerActionsPerSecond = 8;
    bool AdmitCareerAction(double NowSeconds);

    // The host's answer: the truck's cargo as the host sees it.
    void ClientReceiveCargo(const TArray<FWasteCargoLoad>& Loads);

protected:
    // When the host admitted this sender's recent career actions.
    TArray<double> RecentCareerActionSeconds;
};
