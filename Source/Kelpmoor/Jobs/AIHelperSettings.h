#pragma once
// The AI helper drivers' tunables: slot prices, names, fees, speeds and search limits.
#include "Engine/Config/DeveloperSettings.h"

// A name a hired driver may be given, a row of Content/Data/DT_HelperDriverNames.
struct FHelperDriverNameRow
{
    KP_STRUCT(FHelperDriverNameRow)

    FString Name;
};

class UAIHelperSettings : public UDeveloperSettings
{
    KP_CLASS(UAIHelperSettings, UDeveloperSettings)

public:
    UAIHelperSettings();

    // Price of the 1st, 2nd, 3rd ... slot; the last entry prices every further paid slot.
    TArray<float> SlotPurchaseCosts;
    // Number of slots; used clamped to 1..10.
    int32 MaxHelperSlots = 10;
    // Driver names handed out in turn.
    TArray<FString> DriverNames;
    float ActivationFee = 150.f;
    float RunningFeePerMinute = 12.f;
    float FuelPricePerLitre = 2.f;
    float MinFuelFractionToStart = 0.25f;
    float FuelReserveFraction = 0.12f;
    float CruiseSpeedCmPerSec = 1400.f;
    float LoadedSpeedMultiplier = 0.7f;
    bool bFollowRoads = true;
    float MaxRoadSnapDistanceCm = 30000.f;
    float RoadsideReachCm = 1200.f;
    float TurnRateDegPerSec = 180.f;
    bool bUseNavigation = true;
    bool bSpawnVisibleTruck = true;
    float ArrivalRadius = 250.f;
    float CollectionSecondsPerKg = 0.2f;
    float MinCollectSeconds = 1.f;
    float MaxCollectSeconds = 30.f;
    float SweepSeconds = 0.5f;
    float SweepRadiusCm = 600.f;
    float SkippedTargetRetrySeconds = 60.f;
    float SearchRadius = 200000.f;
    float MinRemainingCapacityKg = 5.f;
    float WaitRetrySeconds = 5.f;
    float IdleGiveUpSeconds = 45.f;
    float TelemetryRefreshSeconds = 0.25f;
    float ChargeStepCredits = 1.f;

    // MaxHelperSlots clamped to 1..10.
    int32 GetMaxSlots() const;
};
