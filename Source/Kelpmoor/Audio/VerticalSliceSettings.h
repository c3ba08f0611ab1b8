#pragma once
// The demo build: one region on its own map, a few prices and the starting money overridden, and the
// closing screen's texts.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"

class UWorld;

class UVerticalSliceSettings : public UDeveloperSettings
{
    KP_CLASS(UVerticalSliceSettings, UDeveloperSettings)

public:
    UVerticalSliceSettings();
    FName GetCategoryName() const override { return FName("Game"); }

    // The demo is on: region streaming is not created and travel stays in the demo's region.
    bool bVerticalSlice = false;
    // The level that stands in for the demo region's map.
    TSoftObjectPtr<UWorld> DemoMap;
    FName DemoRegionId = FName(TEXT("StarterTown"));
    // 0 or less keeps the normal price / amount.
    float RoadSweeperPrice = 0.f;
    float StartingMoney = 0.f;
    FText EndTitle;
    FText EndBody;
    // An optional last line of the closing screen.
    FText EndLinkLine;
};
