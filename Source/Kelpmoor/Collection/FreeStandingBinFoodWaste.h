#pragma once
// A street bin for food waste.
#include "Kelpmoor/Collection/CollectibleItem.h"

class AFreeStandingBinFoodWaste : public ACollectibleItem
{
    KP_CLASS(AFreeStandingBinFoodWaste, ACollectibleItem)

public:
    AFreeStandingBinFoodWaste();
};
