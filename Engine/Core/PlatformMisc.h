#pragma once
// Process environment: environment variables and the request to quit.
#include "Engine/Core/String.h"

class FPlatformMisc
{
public:
    // The variable's value, or an empty string when it is not set.
    static FString GetEnvironmentVariable(const TCHAR* VariableName);
    static bool HasEnvironmentVariable(const TCHAR* VariableName);
    // Sets (or, with an empty value, removes) a variable of this process.
    static void SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value);

    // Asks the frame loop to end after the current frame.
    static void RequestExit(bool bForce);
    static bool IsExitRequested();
    static void ClearExitRequest();

    // The name of the platform the game runs on (folders of per-platform files use it).
    static const TCHAR* GetPlatformName() { return TEXT("Linux"); }
};
