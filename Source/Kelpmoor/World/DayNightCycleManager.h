#pragma once
// The level's game clock: the calendar day and the hour, and the sun it turns.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"

class ADirectionalLight;

DECLARE_MULTICAST_DELEGATE_OneParam(FOnDayAdvanced, int32);

class ADayNightCycleManager : public AActor
{
    KP_CLASS(ADayNightCycleManager, AActor)

public:
    ADayNightCycleManager();

    // Broadcast after each day roll-over with the new day number.
    FOnDayAdvanced OnDayAdvanced;
    // Above 0: real seconds of one game day in this level, in place of the economy settings' value.
    float DayLengthRealSecondsOverride = 0.f;
    ADirectionalLight* Sun = nullptr;
    // Calendar day, 1-based; a new career starts on day 1 at 08:00.
    int32 DayNumber = 1;
    // Game hours, 0 <= TimeOfDay < 24.
    float TimeOfDay = 8.f;
    int64 LastSavedGameHour = -1;
    // The sun's yaw and roll as they were when it was handed over.
    float SunYaw = 0.f;
    float SunRoll = 0.f;

    void SetSunActor(ADirectionalLight* InSun);
    int32 GetDayNumber() const { return DayNumber; }
    float GetTimeOfDay() const { return TimeOfDay; }
    // 30-day months, 1..12; 360-day years from 1.
    int32 GetMonth() const;
    int32 GetYear() const;
    double GetTotalGameHours() const;
};
