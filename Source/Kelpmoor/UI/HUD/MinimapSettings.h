#pragma once
// Tunables of the minimap.
#include "Engine/Config/DeveloperSettings.h"

class UMinimapSettings : public UDeveloperSettings
{
    KP_CLASS(UMinimapSettings, UDeveloperSettings)

public:
    // The yaw that counts as north, degrees.
    float NorthYawDegrees = 0.f;
};
