#pragma once
// A container of supplies for a restoration project; its fill is not kept across loads.
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

class ASupplyContainer : public AWasteDropOffPointBase
{
    KP_CLASS(ASupplyContainer, AWasteDropOffPointBase)

public:
    bool KeepsSavedFill() const override { return false; }
};
