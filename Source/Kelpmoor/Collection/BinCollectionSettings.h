#pragma once
// The weekly bin rounds: which waste types each day of the week collects, how bins that are out stand at
// the kerb and where the others are put away.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/CargoRecords.h"


class UBinCollectionSettings : public UDeveloperSettings
{
    KP_CLASS(UBinCollectionSettings, UDeveloperSettings)

public:
    UBinCollectionSettings();

    bool bEnableCollectionDays = true;
    TArray<FBinCollectionDay> Days;
    bool bUnscheduledTypesAlwaysOut = true;
    bool bGroupBinsThatAreOut = true;
    bool bPullBinsToKerbEdge = true;
    float KerbEdgeFromRoadCentreCm = 600.f;
    float KerbEdgeGapCm = 20.f;
    float KerbPullMaxFromRoadCentreCm = 1100.f;
    bool bShowPutAwayBins = false;
    float PutAwayWallGapCm = 70.f;
    float PutAwaySpacingCm = 90.f;
};
