#pragma once
// A player's state in a co-op session: the player's co-op id, running totals and truck status, sent to
// every player twice a second. The host keeps, for itself only, when the player last showed a sign of
// life (the truck moving, written by the vehicle sync) for the inactivity check.
#include "Engine/Framework/PlayerState.h"
#include "Kelpmoor/Types/CoopRecords.h"

class AKPPlayerStateCoop : public APlayerState
{
    KP_CLASS(AKPPlayerStateCoop, APlayerState)

public:
    AKPPlayerStateCoop();

    // Replicated to every connection.
    FString CoopPlayerId;
    FKPContribution Contribution;
    EKPTruckStatus TruckStatus = EKPTruckStatus::Spawning;
    bool bSessionOwner = false;
    int32 JoinOrder = 0;
    float ConnectedAtServerTime = 0.f;
    bool bOwnerMuted = false;

    // Host only, not replicated: world time of the player's last sign of life.
    double LastActivityTime = 0.0;
    // Host only: when the inactivity check's grace began, and whether the player has been warned.
    double AfkGraceStartTime = 0.0;
    bool bAfkWarned = false;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};
