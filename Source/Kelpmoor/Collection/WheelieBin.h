#pragma once
// A household wheelie bin of mixed waste, 10 to 40 kg.
#include "Kelpmoor/Collection/CollectibleItem.h"

class AWheelieBin : public ACollectibleItem
{
    KP_CLASS(AWheelieBin, ACollectibleItem)

public:
    AWheelieBin();
};
