#include "Kelpmoor/Events/MilestoneSettings.h"

KP_BEGIN_CLASS(UMilestoneSettings)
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

UMilestoneSettings::UMilestoneSettings()
{
    SheetHeaderText = NSLOCTEXT("Milestones", "SheetHeader", "MILESTONE");
    StampText = NSLOCTEXT("Milestones", "Stamp", "DONE");
}
