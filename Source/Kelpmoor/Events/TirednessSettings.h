#pragma once
// Tunables of driver tiredness and resting.
#include "Engine/Config/DeveloperSettings.h"

class UTirednessSettings : public UDeveloperSettings
{
    KP_CLASS(UTirednessSettings, UDeveloperSettings)

public:
    FName GetCategoryName() const override { return FName("Game"); }

    // Game hours a driver at full tiredness (100) sleeps to be fully rested.
    float HoursToFullyRestFromMaxTiredness = 8.f;
    // Rest areas sleep this much longer than a full night at the yard.
    float RestAreaHoursMultiplier = 1.25f;
    float RestAreaFee = 0.f;
    // Below this tiredness (0..100) a rest area turns the driver away.
    float RestAreaMinTiredness = 10.f;
    // The vehicle must be slower than this to rest.
    float RestAreaMaxSpeedMph = 3.f;
};
