#pragma once
// Tunables of winter: the calendar of seasons (days per season and the season of day 1).
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/World/GameSeason.h"

class UWinterSettings : public UDeveloperSettings
{
    KP_CLASS(UWinterSettings, UDeveloperSettings)

public:
    UWinterSettings();

    // Days per season; below 1 counts as 1.
    int32 DaysPerSeason = 10;
    // Season of day 1.
    EGameSeason FirstSeason = EGameSeason::Spring;
};
