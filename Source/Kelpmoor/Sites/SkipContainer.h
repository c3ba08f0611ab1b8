#pragma once
// A skip at a site that the site itself fills; it is hauled away when full.
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"

class ASkipContainer : public AWasteDropOffPointBase
{
    KP_CLASS(ASkipContainer, AWasteDropOffPointBase)

public:
    ASkipContainer();

    // Take interval, amount and randomness from the waste-area settings instead of the fields below.
    bool bUseProjectRefillDefaults = false;
    float MinRefillIntervalHours = 1.f;
    float MaxRefillIntervalHours = 3.f;
    // Mean refill, % of capacity.
    float RefillPercentPerEvent = 20.f;
    float RefillRandomness = 0.4f;
    float RefillRateMultiplier = 1.f;
    // Fill at the start of play when the store is empty, %.
    float InitialFillPercent = 0.f;
};
