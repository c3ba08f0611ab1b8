#pragma once
// Tunables of the aircraft that cross the sky: how often, how many at once, the daylight hours and
// the kinds of aircraft.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/WeatherRecords.h"

class USkyTrafficSettings : public UDeveloperSettings
{
    KP_CLASS(USkyTrafficSettings, UDeveloperSettings)

public:
    USkyTrafficSettings();

    bool bEnableSkyTraffic = true;
    // Seconds between spawn attempts, drawn uniformly from this range.
    float MinGapSeconds = 100.f;
    float MaxGapSeconds = 260.f;
    int32 MaxAircraftAtOnce = 2;
    // Daylight-only aircraft fly from DayStartHour up to (not including) DayEndHour.
    float DayStartHour = 7.f;
    float DayEndHour = 19.f;
    TArray<FSkyAircraftType> AircraftTypes;
};
