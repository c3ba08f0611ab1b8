#pragma once
// A waste facility of the catalogue: takes the waste types it lists.
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

class AWasteFacility : public AWasteDropOffPointBase
{
    KP_CLASS(AWasteFacility, AWasteDropOffPointBase)
};
