#pragma once
// Fast travel: the key that opens its screen.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Input/Key.h"

class UFastTravelSettings : public UDeveloperSettings
{
    KP_CLASS(UFastTravelSettings, UDeveloperSettings)

public:
    UFastTravelSettings();

    // The player controller uses F8 when this is not a valid key.
    FKey ScreenKey;
};
