#pragma once
// A street litter bin of mixed waste.
#include "Kelpmoor/Collection/CollectibleItem.h"

class AFreeStandingBin : public ACollectibleItem
{
    KP_CLASS(AFreeStandingBin, ACollectibleItem)

public:
    AFreeStandingBin();
};
