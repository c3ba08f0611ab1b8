/*
 * Describes UMinimapSettings to the class macros, with NorthYawDegrees as an editable property.
 */
#include "Kelpmoor/UI/HUD/MinimapSettings.h"

KP_BEGIN_CLASS(UMinimapSettings)
KP_PROPERTY(NorthYawDegrees, Editable)
KP_END_CLASS()
