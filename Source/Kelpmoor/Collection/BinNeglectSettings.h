#pragma once
// Flies, haze and buzzing over bins left full for a long time or overflowing.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtrTypes.h"

class UBinNeglectSettings : public UDeveloperSettings
{
    KP_CLASS(UBinNeglectSettings, UDeveloperSettings)

public:
    UBinNeglectSettings();

    bool bEnableNeglectEffects = true;
    float EffectRangeCm = 4500.f;
    float StartFill = 0.85f;
    float NeglectStartHours = 12.f;
    float NeglectFullHours = 48.f;
    float FliesPerSecond = 22.f;
    float HazePerSecond = 2.2f;
    int32 MaxBuzzingBins = 2;
    FSoftObjectPath FliesLoop;
};
