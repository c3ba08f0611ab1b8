#include "Kelpmoor/Economy/WasteEconomySettings.h"

KP_BEGIN_CLASS(UWasteEconomySettings)
KP_PROPERTY(DayLengthRealSeconds, Editable)
KP_PROPERTY(GoodRatingReputation, Editable)
KP_END_CLASS()
