#pragma once
// Brightness scales of the game's artificial lights: street lamps, vehicle and traffic headlights.
#include "Engine/Config/DeveloperSettings.h"

class UGameLightingSettings : public UDeveloperSettings
{
    KP_CLASS(UGameLightingSettings, UDeveloperSettings)

public:
    UGameLightingSettings();

    float StreetLampBrightnessScale;
    float VehicleHeadlightBrightnessScale;
    float TrafficHeadlightBrightnessScale;
};
