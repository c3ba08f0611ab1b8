#pragma once
// What a lucky find in the rubbish can be, how often one turns up and what it pays.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/EventRecords.h"

class ULuckyFindSettings : public UDeveloperSettings
{
    KP_CLASS(ULuckyFindSettings, UDeveloperSettings)

public:
    ULuckyFindSettings();

    bool bEnabled = true;
    // Items collected since the last find before any item rolls.
    int32 MinItemsBetweenFinds = 25;
    float ChancePerItem = 0.02f;
    // Factor on the chance for loose litter.
    float LitterChanceMultiplier = 0.025f;
    float MinCash = 500.f;
    float MaxCash = 2000.f;
    // What can be found, drawn by weight.
    TArray<FLuckyFindItem> Items;
};
