#pragma once
// Tunables of the waste economy.
#include "Engine/Config/DeveloperSettings.h"

class UWasteEconomySettings : public UDeveloperSettings
{
    KP_CLASS(UWasteEconomySettings, UDeveloperSettings)

public:
    // Real seconds per game day.
    float DayLengthRealSeconds = 1800.f;
    // Reputation from which the player counts as having a good rating (contracts that require one).
    float GoodRatingReputation = 60.f;
};
