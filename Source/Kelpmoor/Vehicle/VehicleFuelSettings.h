#pragma once
// Tunables of fuel use shared by every vehicle.
#include "Engine/Config/DeveloperSettings.h"

class UVehicleFuelSettings : public UDeveloperSettings
{
    KP_CLASS(UVehicleFuelSettings, UDeveloperSettings)

public:
    // Multiplies all fuel use.
    float GlobalConsumptionMultiplier = 1.5f;
};
