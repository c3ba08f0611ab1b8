#pragma once
// Tunables of the seasons' air temperature: the mid-season highs and lows, the day-to-day swing and how
// the weather cools or evens out the day.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/WeatherRecords.h"

class USeasonSettings : public UDeveloperSettings
{
    KP_CLASS(USeasonSettings, UDeveloperSettings)

public:
    USeasonSettings();

    // One row per season, in EGameSeason order: the day high and night low at mid-season.
    TArray<FSeasonTemperature> SeasonTemperatures;
    // Size of the day-to-day random variation, degrees.
    float DailySwingC = 3.f;
    // How far rain, fog or snow pull the temperature toward its 10:00 value.
    float CloudDayNightDamping = 0.45f;
    // Degrees taken off at full rain.
    float RainCoolingC = 2.f;
    // Degrees taken off at full wind.
    float WindCoolingC = 1.5f;
    // At full snow the temperature is at most this.
    float SnowMaxC = 1.f;
};
