#pragma once
// A player's state in a co-op session: the player's crew handle, running totals and truck status, sent
// to every player twice a second (its co-op id to its own game only). The host keeps, for itself only,
// when the player last showed a sign of life (the truck moving, written by the vehicle sync) for the
// inactivity check.
#include "Engine/Framework/PlayerState.h"
#include "Kelpmoor/Types/CoopRecords.h"

class AKPPlayerStateCoop : public APlayerState
{
    KP_CLASS(AKPPlayerStateCoop, APlayerState)

public:
    AKPPlayerStateCoop();

    // The player's co-op id: sent only to the player's own game, never to the others.
    FString CoopPlayerId;
    // Replicated to every connection: what the other players know this one by (with its name).
    FString CrewHandle;
    FKPContribution Contribution;
    // The player's day as the host booked it (the day summary of a crew reads it).
    FKPDayTally DayBooks;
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
    // Host only: world time the player's game last said anything of its truck (the login, a status report
    // or a truck state). A game that only keeps its connection open is logged out (SilentGameLimitSeconds).
    double LastGameReportTime = 0.0;

    void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;
};
