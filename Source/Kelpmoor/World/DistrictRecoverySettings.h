#pragma once
// Tunables of district recovery: how fast a region's recovery rises, how its look follows, the
// districts' colour grades and the parameter collection their materials read.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/EventRecords.h"
#include "Kelpmoor/Types/WeatherRecords.h"

class UMaterialParameterCollection;

// The milestone a restoration project awards, a row of Content/Data/DT_ProjectMilestones.
struct FProjectMilestoneRow
{
    KP_STRUCT(FProjectMilestoneRow)

    FName ProjectId;
    EMilestone Milestone = EMilestone::WaterRestored;
};

class UDistrictRecoverySettings : public UDeveloperSettings
{
    KP_CLASS(UDistrictRecoverySettings, UDeveloperSettings)

public:
    UDistrictRecoverySettings();

    // Read by the region subsystem: recovery rise per minute toward the region's target.
    float RecoveryRisePerMinute = 0.05f;
    // Time constant (s) of the smoothing of the shown recovery.
    float VisualSmoothingSeconds = 3.f;
    // Seconds for the power and water blends to go from 0 to 1 (also read by the utility stations).
    float UtilityFadeSeconds = 6.f;
    TArray<FDistrictAtmosphereProfile> Profiles;
    // Holds "Grime", "Power" and "Water".
    TSoftObjectPtr<UMaterialParameterCollection> RecoveryCollection;
    // Restoration project -> milestone reached when the project is restored (read by the region subsystem).
    TMap<FName, EMilestone> ProjectMilestones;
    // Priority of the level-wide grading volume.
    float PostProcessPriority = 10.f;
};
