/*
 * Turns bSpawnTestCollectibles off after the parent's constructor has run.
 */
#include "Kelpmoor/Framework/RegionGameMode.h"

KP_IMPLEMENT_CLASS(ARegionGameMode)

ARegionGameMode::ARegionGameMode()
{
    bSpawnTestCollectibles = false;
}
