#pragma once
// The mode of the single-player region levels.
#include "Kelpmoor/Framework/WorldGameMode.h"

class ARegionGameMode : public AWorldGameMode
{
    KP_CLASS(ARegionGameMode, AWorldGameMode)

public:
    ARegionGameMode();
};
