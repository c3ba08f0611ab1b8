#pragma once
// A skip or drop-off container that fills and is hauled away.
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

class ASkipContainer : public AWasteDropOffPointBase
{
    KP_CLASS(ASkipContainer, AWasteDropOffPointBase)
};
