#pragma once
// Tunables of the knock-over street furniture laid at level start: roadworks cone rows along the kerbs
// and garden fence panels behind household bins.
#include "Engine/Config/DeveloperSettings.h"

class UStreetPropSettings : public UDeveloperSettings
{
    KP_CLASS(UStreetPropSettings, UDeveloperSettings)

public:
    bool bSpawnStreetProps = true;
    int32 Seed = 20260929;
    // Most roadworks sites a level gets.
    int32 RoadworksSites = 12;
    int32 ConesPerSite = 5;
    float ConeSpacingCm = 170.f;
    // How far sideways from the lane the kerb is looked for, cm.
    float KerbSearchCm = 700.f;
    // Ground this much above the road is the kerb, cm.
    float KerbRiseCm = 6.f;
    // Garden fence panels per level (none by default).
    int32 GardenFences = 0;
};
