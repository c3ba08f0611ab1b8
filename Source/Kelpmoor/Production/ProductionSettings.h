#pragma once
// The production chain: its keys and the rebuild projects.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Input/Key.h"
#include "Kelpmoor/Types/ProductionRecords.h"

class UProductionSettings : public UDeveloperSettings
{
    KP_CLASS(UProductionSettings, UDeveloperSettings)

public:
    UProductionSettings();

    // The player controller falls back to F4 and Q when these are not valid keys.
    FKey ProductionScreenKey;
    FKey ToggleUnloadModeKey;
    TArray<FRebuildProjectDef> RebuildProjects;

    const FRebuildProjectDef* FindRebuild(FName RebuildId) const;
    // How many rebuild projects lie in the region.
    int32 CountRebuildProjects(FName RegionId) const;
};
