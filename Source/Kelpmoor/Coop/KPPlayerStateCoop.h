#pragma once
// A player's state in a co-op session. The host keeps, for itself only, when the player last showed a
// sign of life (the truck moving, written by the vehicle sync) for the inactivity check.
#include "Engine/Framework/PlayerState.h"

class AKPPlayerStateCoop : public APlayerState
{
    KP_CLASS(AKPPlayerStateCoop, APlayerState)

public:
    // Host only, not replicated: world time of the player's last sign of life.
    double LastActivityTime = 0.0;
    // Host only: when the inactivity check's grace began, and whether the player has been warned.
    double AfkGraceStartTime = 0.0;
    bool bAfkWarned = false;
};
