#pragma once
// Tunables of winter: the calendar of seasons, snow on the roads, gritting and ploughing, the snow cover,
// the winter service tools and the winter service contracts.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/World/GameSeason.h"

class USoundBase;

class UWinterSettings : public UDeveloperSettings
{
    KP_CLASS(UWinterSettings, UDeveloperSettings)

public:
    UWinterSettings();

    // Days per season; below 1 counts as 1.
    int32 DaysPerSeason = 10;
    // Season of day 1.
    EGameSeason FirstSeason = EGameSeason::Spring;

    // Snow depth (0..1) per game hour.
    float SnowBuildPerHour = 0.5f;
    float WinterMeltPerHour = 0.04f;
    float ThawMeltPerHour = 0.6f;
    float TreatedMeltPerHour = 0.8f;
    float TreatedHours = 8.f;

    // Grip and brake factors on full snow, and the share of that loss a treated road wins back.
    float SnowGripMultiplier = 0.5f;
    float SnowBrakeMultiplier = 0.55f;
    float TreatedGripRecovery = 0.7f;

    float SegmentLengthCm = 1000.f;
    float RoadWidthCm = 900.f;
    float DualRoadWidthCm = 1800.f;
    float SnowCoverMaxOpacity = 0.85f;
    float SnowCoverDrawDistanceCm = 25000.f;

    // The gritter and plough tools.
    float SaltCapacityKg = 6000.f;
    float SaltPerKmKg = 400.f;
    float SpreadRadiusCm = 550.f;
    float SaltRefillKgPerSecond = 500.f;
    float SaltPricePerTonne = 45.f;
    float PloughingTopSpeedMph = 25.f;
    float PloughRadiusCm = 500.f;
    float PloughResidualFraction = 0.1f;
    float PloughMinSnow = 0.15f;
    float PloughRaisedPitchDegrees = 14.f;

    // Winter service contracts.
    int32 MaxGrittingContracts = 1;
    int32 MaxPloughingContracts = 1;
    float ServiceAreaRadiusCm = 30000.f;
    float ServiceAreaShare = 0.6f;
    float GrittingPayPerKm = 650.f;
    float PloughingPayPerKm = 850.f;
    float CallOutFee = 200.f;
    float ContractEXP = 60.f;
    float ContractReputation = 4.f;
    float ContractMinutes = 15.f;

    TSoftObjectPtr<USoundBase> SpinnerLoop;
    TSoftObjectPtr<USoundBase> PloughScrapeLoop;
    TSoftObjectPtr<USoundBase> BladeMoveSound;
};
