#pragma once
// A kerbside box of glass for recycling.
#include "Kelpmoor/Collection/CollectibleItem.h"

class ARecyclingBox : public ACollectibleItem
{
    KP_CLASS(ARecyclingBox, ACollectibleItem)

public:
    ARecyclingBox();
};
