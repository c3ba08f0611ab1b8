#include "Kelpmoor/Sites/ProcessingFacilityBase.h"

KP_IMPLEMENT_CLASS(AProcessingFacilityBase)
