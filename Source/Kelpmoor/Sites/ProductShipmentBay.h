#pragma once
// A bay where finished products wait for shipment; its fill is not kept across loads.
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

class AProductShipmentBay : public AWasteDropOffPointBase
{
    KP_CLASS(AProductShipmentBay, AWasteDropOffPointBase)

public:
    bool KeepsSavedFill() const override { return false; }
};
