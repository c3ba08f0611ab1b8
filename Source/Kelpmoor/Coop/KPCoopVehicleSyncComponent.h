#pragma once
// Co-operative play's vehicle link: moves remote vehicles from the host's states and drives their
// suspension visuals and wheels. Holds a teleport mark that the next state update sends and clears.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"

class UKPCoopVehicleSyncComponent : public UActorComponent
{
    KP_CLASS(UKPCoopVehicleSyncComponent, UActorComponent)

public:
    // The vehicle was placed by a teleport; the next state update tells the host, then clears it.
    void MarkTeleported() { bTeleportMark = true; }
    bool IsTeleportMarked() const { return bTeleportMark; }
    // Reads and clears the mark (the state update that carries it).
    bool ConsumeTeleportMark();

private:
    bool bTeleportMark = false;
};
