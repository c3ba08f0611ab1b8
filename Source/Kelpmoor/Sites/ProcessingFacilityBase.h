#pragma once
// A facility that processes delivered waste over time.
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

class AProcessingFacilityBase : public AWasteDropOffPointBase
{
    KP_CLASS(AProcessingFacilityBase, AWasteDropOffPointBase)

public:
    // The commodity ("Material.<id>") the facility turns its waste into.
    FName OutputCommodityId;
};
