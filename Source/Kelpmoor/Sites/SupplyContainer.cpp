#include "Kelpmoor/Sites/SupplyContainer.h"

KP_BEGIN_CLASS(ASupplyContainer)
KP_PROPERTY(ResourceId, Editable)
KP_PROPERTY(LoadWeightKg, Editable)
KP_END_CLASS()

ASupplyContainer::ASupplyContainer()
{
    bAcceptsTruckDeliveries = false;
}
