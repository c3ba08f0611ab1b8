#pragma once
// A household wheelie bin of mixed waste.
#include "Kelpmoor/Collection/WasteBin.h"

class AWheelieBin : public AWasteBin
{
    KP_CLASS(AWheelieBin, AWasteBin)

public:
    AWheelieBin();
};
