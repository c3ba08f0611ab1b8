/*
 * Registers the player's fields as properties and chooses which of them are replicated, and to
 * whom. The host-only times and the warning flag are in neither list, so they never leave the
 * host.
 */
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"

#include "Engine/Net/LifetimeProperty.h"

KP_BEGIN_CLASS(AKPPlayerStateCoop)
KP_PROPERTY(CoopPlayerId, Plain)
KP_PROPERTY(CrewHandle, Plain)
KP_PROPERTY(Contribution, Plain)
KP_PROPERTY(DayBooks, Plain)
KP_PROPERTY(TruckStatus, Plain)
KP_PROPERTY(bSessionOwner, Plain)
KP_PROPERTY(JoinOrder, Plain)
KP_PROPERTY(ConnectedAtServerTime, Plain)
KP_PROPERTY(bOwnerMuted, Plain)
KP_END_CLASS()

AKPPlayerStateCoop::AKPPlayerStateCoop()
{
    // At two updates a second, a changed value can wait about half a second before it is sent.
    NetUpdateFrequency = 2.f;
}

void AKPPlayerStateCoop::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
    Super::GetLifetimeReplicatedProps(OutLifetimeProps);
    // On the other players' machines this keeps its default, so code there has to tell players
    // apart by CrewHandle.
    DOREPLIFETIME_CONDITION(AKPPlayerStateCoop, CoopPlayerId, COND_OwnerOnly);
    DOREPLIFETIME(AKPPlayerStateCoop, CrewHandle);
    DOREPLIFETIME(AKPPlayerStateCoop, Contribution);
    DOREPLIFETIME_CONDITION(AKPPlayerStateCoop, DayBooks, COND_OwnerOnly);
    DOREPLIFETIME(AKPPlayerStateCoop, TruckStatus);
    DOREPLIFETIME(AKPPlayerStateCoop, bSessionOwner);
    DOREPLIFETIME(AKPPlayerStateCoop, JoinOrder);
    DOREPLIFETIME(AKPPlayerStateCoop, ConnectedAtServerTime);
    DOREPLIFETIME(AKPPlayerStateCoop, bOwnerMuted);
}
