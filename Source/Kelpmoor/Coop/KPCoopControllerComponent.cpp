#include "Kelpmoor/Coop/KPCoopControllerComponent.h"

KP_IMPLEMENT_CLASS(UKPCoopControllerComponent)

void UKPCoopControllerComponent::ServerPlacePing(const FVector& Location)
{
    PendingPings.Add(Location);
}
