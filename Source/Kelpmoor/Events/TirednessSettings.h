#pragma once
// Tunables of driver tiredness: how fast it rises, when and how often a tired driver may fall asleep at the
// wheel, the strikes with their fines and reputation losses, and resting at the yard or a rest area.
#include "Engine/Config/DeveloperSettings.h"

class UTirednessSettings : public UDeveloperSettings
{
    KP_CLASS(UTirednessSettings, UDeveloperSettings)

public:
    FName GetCategoryName() const override { return FName("Game"); }

    // Points per minute of play while the player controls a vehicle.
    float TirednessIncreaseRatePerMinute = 5.f;
    // From this tiredness on the driver can fall asleep.
    float SleepChanceThreshold = 75.f;
    float SleepCheckIntervalSeconds = 5.f;
    // Chance of one roll at the threshold, plus this much per point above it.
    float BaseSleepChancePerCheck = 0.02f;
    float SleepChanceScalingPerPoint = 0.002f;
    // Game hours a sleep at the wheel lasts.
    float MinSleepDurationHours = 1.f;
    float MaxSleepDurationHours = 4.f;
    // Seconds after waking without sleep rolls.
    float PostSleepImmunitySeconds = 60.f;
    float TirednessReductionAfterSleep = 70.f;
    // Chance that a sleep gives a strike.
    float FineChanceWhileAsleep = 0.5f;
    float FirstStrikeFineAmount = 150.f;
    float SecondStrikeFineAmount = 350.f;
    // The third strike and every later one.
    float ThirdStrikeFineAmount = 750.f;
    float FirstStrikeReputationPenalty = 10.f;
    float SecondStrikeReputationPenalty = 25.f;
    float ThirdStrikeReputationPenalty = 50.f;
    // Game days after the last strike at which the strikes clear.
    int32 StrikeResetDays = 3;
    // Game hours a driver at full tiredness (100) sleeps to be fully rested; proportional below.
    float HoursToFullyRestFromMaxTiredness = 8.f;
    // Rest areas sleep this much longer than a full night at the yard.
    float RestAreaHoursMultiplier = 1.25f;
    // 0 is free.
    float RestAreaFee = 0.f;
    // Below this tiredness (0..100) a rest area turns the driver away.
    float RestAreaMinTiredness = 10.f;
    // The vehicle must be slower than this to rest.
    float RestAreaMaxSpeedMph = 3.f;
};
