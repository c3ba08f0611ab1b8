#pragma once
// The driver's tiredness and the strikes for falling asleep at the wheel.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnTirednessChanged);

class UTirednessSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UTirednessSubsystem, UGameInstanceSubsystem)

public:
    FOnTirednessChanged OnTirednessChanged;

    float Tiredness = 0.f;
    int32 TirednessStrikeCount = 0;
    int32 TirednessLastStrikeDayNumber = 0;
    // Days without a strike after which the strikes are forgiven.
    int32 StrikeResetDays = 7;

    // Clears the strikes when StrikeResetDays have passed since the last one, then saves.
    void AdvanceTirednessDay(int32 Day);
    // Reloads the state from the save.
    void LoadPersistedState();
    void SaveState();
};
