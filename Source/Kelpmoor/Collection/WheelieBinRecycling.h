#pragma once
// A household recycling wheelie bin, 10 to 40 kg.
#include "Kelpmoor/Collection/CollectibleItem.h"

class AWheelieBinRecycling : public ACollectibleItem
{
    KP_CLASS(AWheelieBinRecycling, ACollectibleItem)

public:
    AWheelieBinRecycling();
};
