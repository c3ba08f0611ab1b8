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

    // Goods to be hauled out: their fill is not kept across loads.
    bool IsGoodsContainer() const override { return true; }
    FName GetSupplyResourceId() const override { return ResourceId; }
};
