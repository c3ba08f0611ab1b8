#pragma once
// Tunables of the town's waste areas.
#include "Engine/Config/DeveloperSettings.h"

class UWasteAreaSettings : public UDeveloperSettings
{
    KP_CLASS(UWasteAreaSettings, UDeveloperSettings)

public:
    // How far a bin may stand from its home spot and still count as home, cm.
    float BinMovedToleranceCm = 50.f;
    // Ground or objects carrying this tag never get anything placed on them.
    FName PlacementBlockedTag = FName("NoWasteSpawn");
    // Steepest ground accepted for placement (the ground normal's least Z).
    float MinGroundNormalZ = 0.85f;
};
