#pragma once
// The front end's settings: which levels the menus open and the links the bug-report screen offers.
#include "Engine/Config/DeveloperSettings.h"

class USorvoFrontEndSettings : public UDeveloperSettings
{
    KP_CLASS(USorvoFrontEndSettings, UDeveloperSettings)

public:
    USorvoFrontEndSettings();

    // Opened by Play and by co-op's play-solo.
    FName FirstGameplayLevelName;
    // The main-menu level (return to the menu; main-menu detection).
    FName MainMenuLevelName;
    // Opened in the browser by the bug-report screen when set.
    FString BugReportURL;
    FString DiscordURL;
};

// The settings' default object (made on first use).
const USorvoFrontEndSettings* GetFrontEndSettings();
