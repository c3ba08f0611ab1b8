#pragma once
// The co-op side of the player controller: the calls a client makes to the host, and the host's answers.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ActorComponent.h"
#include "Kelpmoor/Types/CargoRecords.h"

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
    // Spends of an instant-collection charge asked for and not yet sent to the host.
    int32 PendingInstantChargeSpends = 0;
    // A client's spend of an instant-collection charge: on the host it runs the host's own check
    // (the host's card effects decide); on a client it waits for the link to the host.
    void ServerConsumeInstantCollectionCharge();
    // Sends a collection claim to the host (run there by the host's copy of this component).
    void ServerClaimCollection(const FKPCollectionClaim& Claim);
    // The host's answer: the truck's cargo as the host sees it.
    void ClientReceiveCargo(const TArray<FWasteCargoLoad>& Loads);
};
