#include "Kelpmoor/Collection/WasteAreaSettings.h"

KP_BEGIN_CLASS(UWasteAreaSettings)
KP_PROPERTY(BinMovedToleranceCm, Editable)
KP_PROPERTY(PlacementBlockedTag, Editable)
KP_PROPERTY(MinGroundNormalZ, Editable)
KP_END_CLASS()
