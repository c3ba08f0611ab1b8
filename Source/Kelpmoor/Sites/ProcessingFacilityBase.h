#pragma once
// A facility that processes delivered waste over time.
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

class AProcessingFacilityBase : public AWasteDropOffPointBase
{
    KP_CLASS(AProcessingFacilityBase, AWasteDropOffPointBase)

public:
    // The commodity the facility produces (None: none).
    FName OutputCommodityId = NAME_None;
};
