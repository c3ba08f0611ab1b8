#pragma once
// A household wheelie bin for mixed recycling.
#include "Kelpmoor/Collection/WheelieBin.h"

class AWheelieBinRecycling : public AWheelieBin
{
    KP_CLASS(AWheelieBinRecycling, AWheelieBin)

public:
    AWheelieBinRecycling();
};
