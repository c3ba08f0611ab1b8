#include "Kelpmoor/Sites/SkipContainer.h"

KP_BEGIN_CLASS(ASkipContainer)
KP_PROPERTY(bUseProjectRefillDefaults, Editable)
KP_PROPERTY(MinRefillIntervalHours, Editable)
KP_PROPERTY(MaxRefillIntervalHours, Editable)
KP_PROPERTY(RefillPercentPerEvent, Editable)
KP_PROPERTY(RefillRandomness, Editable)
KP_PROPERTY(RefillRateMultiplier, Editable)
KP_PROPERTY(InitialFillPercent, Editable)
KP_END_CLASS()

ASkipContainer::ASkipContainer()
{
    DropOffName = TEXT("Rubble Skip");
    AcceptedWasteTypes = {EWasteType::ConstructionWaste};
    MaximumCapacity = 20000.f;
    bHaulableContainer = true;
    bAcceptsTruckDeliveries = false;
    bIsSiteSkip = true;
}
