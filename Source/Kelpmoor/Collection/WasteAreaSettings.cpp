#include "Kelpmoor/Collection/WasteAreaSettings.h"

KP_BEGIN_CLASS(UWasteAreaSettings)
KP_PROPERTY(BinMovedToleranceCm, Editable)
KP_END_CLASS()
