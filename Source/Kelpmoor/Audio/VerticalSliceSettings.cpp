#include "Kelpmoor/Audio/VerticalSliceSettings.h"

#include "Engine/Framework/World.h"

KP_BEGIN_CLASS(UVerticalSliceSettings)
KP_PROPERTY(bVerticalSlice, Editable)
KP_PROPERTY(DemoMap, Editable)
KP_PROPERTY(DemoRegionId, Editable)
KP_END_CLASS()
