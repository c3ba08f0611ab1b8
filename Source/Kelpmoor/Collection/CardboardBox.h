#pragma once
// A cardboard box left out for collection.
#include "Kelpmoor/Collection/CollectibleItem.h"

class ACardboardBox : public ACollectibleItem
{
    KP_CLASS(ACardboardBox, ACollectibleItem)

public:
    ACardboardBox();
};
