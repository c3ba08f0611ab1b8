#pragma once
// Handing things to the desktop: a web address to the default browser, a folder to the file browser.
// Both run "xdg-open" with the target as its single argument (no shell) and do not wait for it. And
// starting a program of our own as a process of its own.
#include "Engine/Core/Array.h"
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

    // The path of this process's own executable.
    static FString ExecutablePath();
    // Starts Executable with Args (each one argument as it stands, no shell) in a session of its own that
    // outlives this process, with this process's environment and standard streams; does not wait.
    static bool CreateDetachedProc(const FString& Executable, const TArray<FString>& Args, FString* OutError = nullptr);
    // Replaces what CreateDetachedProc starts; tests record instead. An unbound function puts it back.
    static void SetCreateProcHandlerForTests(TFunction<bool(const FString& Executable, const TArray<FString>& Args)> Handler);

    // Replaces the launcher (the target that would go to "xdg-open"); tests record instead of opening.
    // An unbound function puts the real launcher back.
    static void SetOpenHandlerForTests(TFunction<bool(const FString& Target)> Handler);
};
