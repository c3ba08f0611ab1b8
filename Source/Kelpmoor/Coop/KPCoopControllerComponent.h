#pragma once
// The co-op side of the player controller: the calls a client makes to the host.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ActorComponent.h"

class UKPCoopControllerComponent : public UActorComponent
{
    KP_CLASS(UKPCoopControllerComponent, UActorComponent)

public:
    // Pings asked for and not yet acknowledged by the host.
    TArray<FVector> PendingPings;

    // Asks the host for a crew ping at Location.
    void ServerPlacePing(const FVector& Location);
    // Spends of an instant-collection charge asked for and not yet sent to the host.
    int32 PendingInstantChargeSpends = 0;
    // A client's spend of an instant-collection charge: on the host it runs the host's own check
    // (the host's card effects decide); on a client it waits for the link to the host.
    void ServerConsumeInstantCollectionCharge();
};
