#pragma once
// A dumped washing machine: bulky metal scrap.
#include "Kelpmoor/Collection/CollectibleItem.h"

class AWashingMachine : public ACollectibleItem
{
    KP_CLASS(AWashingMachine, ACollectibleItem)

public:
    AWashingMachine();
};
