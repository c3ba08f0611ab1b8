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
};
