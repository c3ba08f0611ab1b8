#pragma once
// A bay where finished products wait for shipment; its fill is not kept across loads.
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

class AProductShipmentBay : public AWasteDropOffPointBase
{
    KP_CLASS(AProductShipmentBay, AWasteDropOffPointBase)

public:
    // Goods to be hauled out: their fill is not kept across loads.
    bool IsGoodsContainer() const override { return true; }
};
