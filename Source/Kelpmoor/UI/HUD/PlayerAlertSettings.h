#pragma once
// Tunables of the urgent alerts: the cards' animation, the stings, and the raise and clear thresholds
// that keep each alert from flickering at its edge.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"

class USoundBase;

class UPlayerAlertSettings : public UDeveloperSettings
{
    KP_CLASS(UPlayerAlertSettings, UDeveloperSettings)

public:
    UPlayerAlertSettings();

    float SlideInSeconds = 0.18f;
    float ShakePixels = 9.f;
    float ShakeSeconds = 0.4f;
    TSoftObjectPtr<USoundBase> FuelLowSting;
    TSoftObjectPtr<USoundBase> FuelEmptySting;
    TSoftObjectPtr<USoundBase> HopperNearlyFullSting;
    TSoftObjectPtr<USoundBase> HopperFullSting;
    TSoftObjectPtr<USoundBase> ContainerFullSting;
    TSoftObjectPtr<USoundBase> HeavyDamageSting;
    TSoftObjectPtr<USoundBase> EngineDeadSting;
    TSoftObjectPtr<USoundBase> TiredSting;
    float StingVolume = 0.7f;
    float MinSecondsBetweenStings = 1.2f;
    float SameAlertRepeatSeconds = 30.f;
    bool bShowUrgentAlerts = true;
    // Fractions of the tank.
    float FuelLowRaise = 0.2f;
    float FuelLowClear = 0.25f;
    // Fractions of the payload.
    float HopperNearlyFullRaise = 0.9f;
    float HopperNearlyFullClear = 0.85f;
    // Full from this; clears below it minus 0.02.
    float HopperFull = 0.99f;
    // Heavy damage clears below the damage settings' threshold minus this.
    float HeavyDamageClearMargin = 0.05f;
    // Tiredness, 0..100.
    float TiredRaise = 60.f;
    float TiredClear = 55.f;
};
