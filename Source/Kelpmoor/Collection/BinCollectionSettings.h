#pragma once
// Tunables of collecting bins at the kerb.
#include "Engine/Config/DeveloperSettings.h"

class UBinCollectionSettings : public UDeveloperSettings
{
    KP_CLASS(UBinCollectionSettings, UDeveloperSettings)

public:
    // Distance from a road's centre line at which the kerb edge lies, cm.
    float KerbEdgeFromRoadCentreCm = 600.f;
};
