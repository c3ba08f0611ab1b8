/*
 * Registers the milestone settings as editable properties and supplies the defaults that the
 * header does not give. The constructor sets the overlay's texts and sound and reads both
 * milestone lists from data tables, so the definitions are changed in the data and not here.
 */
#include "Kelpmoor/Events/MilestoneSettings.h"

#include "Engine/Framework/SettingsTable.h"

KP_BEGIN_CLASS(UMilestoneSettings)
KP_PROPERTY(bEnableMilestones, Editable)
KP_PROPERTY(Milestones, Editable)
KP_PROPERTY(CountMilestones, Editable)
KP_PROPERTY(LaunchShortMetres, Editable)
KP_PROPERTY(LaunchLongMetres, Editable)
KP_PROPERTY(NightHornHonksNeeded, Editable)
KP_PROPERTY(bUseStampPresentation, Editable)
KP_PROPERTY(SheetHeaderText, Editable)
KP_PROPERTY(StampText, Editable)
KP_PROPERTY(ScreenAnchor, Editable)
KP_PROPERTY(PanelScale, Editable)
KP_PROPERTY(StampScale, Editable)
KP_PROPERTY(StampRotationDegrees, Editable)
KP_PROPERTY(StampWindUpRotationDegrees, Editable)
KP_PROPERTY(AppearSeconds, Editable)
KP_PROPERTY(WindUpSeconds, Editable)
KP_PROPERTY(StrikeSeconds, Editable)
KP_PROPERTY(LiftSeconds, Editable)
KP_PROPERTY(HoldSeconds, Editable)
KP_PROPERTY(DismissSeconds, Editable)
KP_PROPERTY(ShakeStrengthPixels, Editable)
KP_PROPERTY(ShakeSeconds, Editable)
KP_PROPERTY(StampSound, Editable)
KP_PROPERTY(StampVolume, Editable)
KP_END_CLASS()

namespace {
// Built during static initialisation, with the names of the two tables and a callback that fetches
// the settings' default object, whose constructor does the reading.
const FSettingsTable::FRegistrar GMilestoneTables({TEXT("DT_Milestones"), TEXT("DT_CountMilestones")},
                                                  [] { GetDefault<UMilestoneSettings>(); });
} // namespace

UMilestoneSettings::UMilestoneSettings()
{
    SheetHeaderText = NSLOCTEXT("Milestones", "SheetHeader", "SHIFT RECORD -- MILESTONE");
    StampText = NSLOCTEXT("Milestones", "Stamp", "ACHIEVED");
    // A soft reference: it holds the asset's path, so creating the settings does not load the
    // sound.
    StampSound =
        TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Milestone_Stamp.Milestone_Stamp")));

    // The milestones live in Content/Data: DT_Milestones (the named ones) and DT_CountMilestones.
    Milestones = FSettingsTable::Read<FMilestoneDefinition>(TEXT("DT_Milestones"), "Milestone");
    // Definitions without an Id are allowed; the milestone subsystem then builds one from the
    // statistic and the threshold.
    CountMilestones = FSettingsTable::Read<FStatMilestoneDefinition>(TEXT("DT_CountMilestones"), "Id");
}
