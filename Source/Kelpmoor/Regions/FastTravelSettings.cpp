/*
 * Registers the tunable numbers of fast travel as editable properties and gives the screen key its
 * default.
 */
#include "Kelpmoor/Regions/FastTravelSettings.h"

#include "Engine/Input/Keys.h"

KP_BEGIN_CLASS(UFastTravelSettings)
KP_PROPERTY(BaseFee, Editable)
KP_PROPERTY(FeePerKm, Editable)
KP_PROPERTY(TravelSpeedMph, Editable)
KP_PROPERTY(MinTravelMinutes, Editable)
KP_PROPERTY(MinDistanceCm, Editable)
KP_PROPERTY(MaxSpeedKmh, Editable)
KP_PROPERTY(DropOffGroupRadiusCm, Editable)
KP_PROPERTY(WasteCentreGateRadiusCm, Editable)
KP_PROPERTY(ArrivalOffsetCm, Editable)
KP_PROPERTY(ArrivalRoadRadiusCm, Editable)
KP_PROPERTY(ArrivalJunctionClearanceCm, Editable)
KP_PROPERTY(ArrivalCandidateSpacingCm, Editable)
KP_PROPERTY(ArrivalMaxCandidates, Editable)
KP_END_CLASS()

UFastTravelSettings::UFastTravelSettings()
{
    // Assigned here so that the header needs only the key type and not the list of named keys.
    ScreenKey = EKeys::F8;
}
