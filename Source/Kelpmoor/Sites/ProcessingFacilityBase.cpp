#include "Kelpmoor/Sites/ProcessingFacilityBase.h"

KP_BEGIN_CLASS(AProcessingFacilityBase)
KP_PROPERTY(OutputCommodityId, Editable)
KP_END_CLASS()
