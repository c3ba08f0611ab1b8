#include "Kelpmoor/Sites/SupplyContainer.h"

KP_IMPLEMENT_CLASS(ASupplyContainer)
