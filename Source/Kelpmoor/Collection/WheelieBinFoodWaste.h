#pragma once
// A household food-waste wheelie bin.
#include "Kelpmoor/Collection/CollectibleItem.h"

class AWheelieBinFoodWaste : public ACollectibleItem
{
    KP_CLASS(AWheelieBinFoodWaste, ACollectibleItem)

public:
    AWheelieBinFoodWaste();
};
