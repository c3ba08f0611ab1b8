#include "Kelpmoor/Coop/KPCoopVehicleSyncComponent.h"

KP_IMPLEMENT_CLASS(UKPCoopVehicleSyncComponent)

bool UKPCoopVehicleSyncComponent::ConsumeTeleportMark()
{
    const bool bWasMarked = bTeleportMark;
    bTeleportMark = false;
    return bWasMarked;
}
