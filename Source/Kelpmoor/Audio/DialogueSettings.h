#pragma once
// Dialogue and the new-game intro.
#include "Engine/Config/DeveloperSettings.h"

class UDialogueSettings : public UDeveloperSettings
{
    KP_CLASS(UDialogueSettings, UDeveloperSettings)

public:
    // Seconds from the player's first vehicle to the new-game intro.
    float IntroStartDelaySeconds = 1.5f;
};
