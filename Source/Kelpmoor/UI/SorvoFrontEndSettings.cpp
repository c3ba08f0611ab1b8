/*
 * Supplies the default level names and community link, and hands readers the one shared default
 * object. BugReportURL is not initialised here, so it starts empty.
 */
#include "Kelpmoor/UI/SorvoFrontEndSettings.h"

KP_BEGIN_CLASS(USorvoFrontEndSettings)
KP_PROPERTY(FirstGameplayLevelName, Editable)
KP_PROPERTY(MainMenuLevelName, Editable)
KP_PROPERTY(BugReportURL, Editable)
KP_PROPERTY(DiscordURL, Editable)
KP_END_CLASS()

USorvoFrontEndSettings::USorvoFrontEndSettings()
    : FirstGameplayLevelName(TEXT("L_World")), MainMenuLevelName(TEXT("L_MainMenu")),
      DiscordURL(TEXT("https://discord.gg/kelpmoor"))
{
}

const USorvoFrontEndSettings* GetFrontEndSettings()
{
    return GetDefault<USorvoFrontEndSettings>();
}
