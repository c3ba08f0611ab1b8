#pragma once
// A dumped washing machine: a bulky electrical item.
#include "Kelpmoor/Collection/CollectibleItem.h"

class AWashingMachine : public ACollectibleItem
{
    KP_CLASS(AWashingMachine, ACollectibleItem)

public:
    AWashingMachine();
};
