#include "Kelpmoor/World/WinterSettings.h"

KP_BEGIN_CLASS(UWinterSettings)
KP_PROPERTY(DaysPerSeason, Editable)
KP_PROPERTY(FirstSeason, Editable)
KP_END_CLASS()

UWinterSettings::UWinterSettings() = default;
