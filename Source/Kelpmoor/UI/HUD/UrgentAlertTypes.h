#pragma once
// The urgent alerts as the HUD and the radio chatter gather them: their kinds in display priority,
// one gathered alert, and the raised state of each kind carried between gatherings.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Text.h"
#include "Engine/Object/Reflection.h"

// Lowest value first on screen.
KP_ENUM(EUrgentAlertKind, uint8, FuelEmpty, EngineDead, Exhausted, HopperFull, HeavyDamage, ContainerFull, FuelLow,
        HopperNearlyFull, Tired)

struct FUrgentAlert
{
    EUrgentAlertKind Kind = EUrgentAlertKind::FuelLow;
    bool bCritical = false;
    FText Title;
    // The second line; empty when there is none.
    FText Detail;
};

struct FUrgentAlertState
{
    bool bFuelEmpty = false;
    bool bEngineDead = false;
    bool bExhausted = false;
    bool bHopperFull = false;
    bool bHeavyDamage = false;
    bool bContainerFull = false;
    bool bFuelLow = false;
    bool bHopperNearlyFull = false;
    bool bTired = false;
};
