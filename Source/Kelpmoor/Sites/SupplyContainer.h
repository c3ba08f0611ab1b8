#pragma once
// A container of supplies for a restoration project; its fill is not kept across loads.
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

class ASupplyContainer : public AWasteDropOffPointBase
{
    KP_CLASS(ASupplyContainer, AWasteDropOffPointBase)

public:
    ASupplyContainer();

    // The restoration resource this container holds.
    FName ResourceId = NAME_None;
    // Weight of the load, kg; also the capacity.
    float LoadWeightKg = 18000.f;

    bool KeepsSavedFill() const override { return false; }
};
