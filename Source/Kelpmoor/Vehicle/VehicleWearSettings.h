#pragma once
// Tunables of vehicle wear: condition lost per km and with load, the fuel and power penalties of a worn
// vehicle, stalls, and the price of a service.
#include "Engine/Config/DeveloperSettings.h"

class UVehicleWearSettings : public UDeveloperSettings
{
    KP_CLASS(UVehicleWearSettings, UDeveloperSettings)

public:
    UVehicleWearSettings();

    bool bWearEnabled;
    float WearPerKm;
    float LoadedWearMultiplier;
    float HelperWearPerMinute;
    float FuelPenaltyFrom;
    float FuelPenaltyAtZero;
    float PowerPenaltyFrom;
    float PowerPenaltyAtZero;
    float BreakdownFrom;
    float BreakdownChancePerMinute;
    float StallSeconds;
    float ServiceCostPerPoint;
};
