#pragma once
// Handing things to the desktop: a web address to the default browser, a folder to the file browser.
// Both run "xdg-open" with the target as its single argument (no shell) and do not wait for it.
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"

class FPlatformProcess
{
public:
    // True for an "http://" or "https://" address with a host and no spaces or control characters.
    static bool IsWebAddress(const FString& URL);
    // Opens a web address; anything that is not one is refused (false, with the reason in OutError).
    static bool LaunchURL(const TCHAR* URL, const TCHAR* Parms = nullptr, FString* OutError = nullptr);
    // Opens an existing folder in the file browser; false when it is not a folder.
    static bool ExploreFolder(const TCHAR* FolderPath);

    // Replaces the launcher (the target that would go to "xdg-open"); tests record instead of opening.
    // An unbound function puts the real launcher back.
    static void SetOpenHandlerForTests(TFunction<bool(const FString& Target)> Handler);
};
