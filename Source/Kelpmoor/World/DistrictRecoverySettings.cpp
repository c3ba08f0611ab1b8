/*
 * Builds the district recovery settings by exposing their fields to the property system, reading
 * the district profiles and project milestones from two data tables in the constructor, and tying
 * those table names to a callback that fetches the default settings object.
 */
#include "Kelpmoor/World/DistrictRecoverySettings.h"

#include "Engine/Framework/SettingsTable.h"
#include "Engine/Render/MaterialParameterCollection.h"
#include "Kelpmoor/Regions/RegionSettings.h"

KP_BEGIN_CLASS(UDistrictRecoverySettings)
KP_PROPERTY(RecoveryRisePerMinute, Editable)
KP_PROPERTY(VisualSmoothingSeconds, Editable)
KP_PROPERTY(UtilityFadeSeconds, Editable)
KP_PROPERTY(Profiles, Editable)
KP_PROPERTY(RecoveryCollection, Editable)
KP_PROPERTY(ProjectMilestones, Editable)
KP_PROPERTY(PostProcessPriority, Editable)
KP_END_CLASS()

KP_BEGIN_STRUCT(FProjectMilestoneRow)
KP_PROPERTY(ProjectId, Editable)
KP_PROPERTY(Milestone, Editable)
KP_END_STRUCT()

namespace {
// Fetching the default object is enough to read both tables, because its constructor does the
// reading.
const FSettingsTable::FRegistrar GDistrictRecoveryTables({TEXT("DT_DistrictAtmospheres"), TEXT("DT_ProjectMilestones")},
                                                         [] { GetDefault<UDistrictRecoverySettings>(); });

FString DistrictRecoveryCheckProfile(const FDistrictAtmosphereProfile& Profile)
{
    return URegionSettings::CheckRegionReference(TEXT("RegionId"), Profile.RegionId);
}
} // namespace

UDistrictRecoverySettings::UDistrictRecoverySettings()
{
    // Each district's look, abandoned and recovered, and the milestones its projects award live in
    // Content/Data (DT_DistrictAtmospheres, DT_ProjectMilestones).
    Profiles = FSettingsTable::Read<FDistrictAtmosphereProfile>(TEXT("DT_DistrictAtmospheres"), "RegionId",
                                                                DistrictRecoveryCheckProfile);

    // Only the path is set here; the recovery subsystem loads the collection on its first working
    // tick.
    RecoveryCollection = FSoftObjectPath(TEXT("/Game/Materials/Urban/MPC_UrbanRecovery.MPC_UrbanRecovery"));

    // The map holds one milestone per project, so ProjectId has to be unique among the rows.
    for (const FProjectMilestoneRow& Row :
         FSettingsTable::Read<FProjectMilestoneRow>(TEXT("DT_ProjectMilestones"), "ProjectId"))
        ProjectMilestones.Add(Row.ProjectId, Row.Milestone);
}
