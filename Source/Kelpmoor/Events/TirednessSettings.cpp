/*
 * Registers the tunables for resting, at the yard or a rest area, as editable properties.
 */
#include "Kelpmoor/Events/TirednessSettings.h"

KP_BEGIN_CLASS(UTirednessSettings)
KP_PROPERTY(HoursToFullyRestFromMaxTiredness, Editable)
KP_PROPERTY(RestAreaHoursMultiplier, Editable)
KP_PROPERTY(RestAreaFee, Editable)
KP_PROPERTY(RestAreaMinTiredness, Editable)
KP_PROPERTY(RestAreaMaxSpeedMph, Editable)
KP_END_CLASS()
