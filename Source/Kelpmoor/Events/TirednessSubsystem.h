#pragma once
// The driver's tiredness, resting, and the strikes for falling asleep at the wheel.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"

class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnTirednessChanged, float, Tiredness, float, MaxTiredness);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnDriverRested, float, Hours);

class UTirednessSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UTirednessSubsystem, UGameInstanceSubsystem)

public:
    static constexpr float MaxTiredness = 100.f;

    FOnTirednessChanged OnTirednessChanged;
    FOnDriverRested OnDriverRested;

    // 0 (fresh) to 100.
    float CurrentTiredness = 0.f;
    int32 TirednessStrikeCount = 0;
    int32 TirednessLastStrikeDayNumber = 0;
    // Days without a strike after which the strikes are forgiven.
    int32 StrikeResetDays = 7;
    // Where the driver last slept.
    FString LastRestPlaceName;
    // Seconds towards the next check whether a tired driver nods off.
    float SleepCheckSeconds = 0.f;

    // Clears the strikes when StrikeResetDays have passed since the last one, then saves.
    void AdvanceTirednessDay(int32 Day);
    // Reloads the state from the save.
    void LoadPersistedState();
    void SaveState();

    // Game hours a full rest takes now: tiredness x 0.01 x the hours from full tiredness.
    float GetHoursNeededToFullyRest() const;
    // Sleeps the driver (the world's clock moves on by the hours, running each day passed), resets tiredness
    // and saves; returns the hours slept, 0 when not tired at all.
    float RestFully(UWorld* World, float HoursMultiplier, const FString& RestPlaceName);
};
