#pragma once
// The demo configuration: one region on its own map, the rest closed.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"

class UWorld;

class UVerticalSliceSettings : public UDeveloperSettings
{
    KP_CLASS(UVerticalSliceSettings, UDeveloperSettings)

public:
    FName GetCategoryName() const override { return FName("Game"); }

    // The demo is on: region streaming is not created and travel stays in the demo's region.
    bool bVerticalSlice = false;
    // The level that stands in for the demo region's map.
    TSoftObjectPtr<UWorld> DemoMap;
    FName DemoRegionId;
};
