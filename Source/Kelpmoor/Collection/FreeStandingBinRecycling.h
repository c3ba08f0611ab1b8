#pragma once
// A street bin for recycling.
#include "Kelpmoor/Collection/CollectibleItem.h"

class AFreeStandingBinRecycling : public ACollectibleItem
{
    KP_CLASS(AFreeStandingBinRecycling, ACollectibleItem)

public:
    AFreeStandingBinRecycling();
};
