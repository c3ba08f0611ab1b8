#pragma once
// Process environment: environment variables and the request to quit.
#include "Engine/Core/Array.h"
#include "Engine/Core/String.h"

class FPlatformMisc
{
public:
    // The variable's value, or an empty string when it is not set.
    static FString GetEnvironmentVariable(const TCHAR* VariableName);
    static bool HasEnvironmentVariable(const TCHAR* VariableName);
    // The names of every variable of this process's environment, sorted.
    static TArray<FString> GetEnvironmentVariableNames();
    // Sets (or, with an empty value, removes) a variable of this process.
    static void SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value);

    // Asks the frame loop to end after the current frame; bForce ends the process at once (exit code 0).
    static void RequestExit(bool bForce);
    // The same with the process's exit code; bForce flushes the log and ends the process at once, without
    // tearing anything down. CallSite names who asked, for the log.
    static void RequestExitWithStatus(bool bForce, uint8 ReturnCode, const TCHAR* CallSite = nullptr);
    static bool IsExitRequested();
    static void ClearExitRequest();
    // The exit code the last RequestExitWithStatus asked for (0 without one).
    static uint8 GetRequestedExitCode();

    // The name of the platform the game runs on (folders of per-platform files use it).
    static const TCHAR* GetPlatformName() { return TEXT("Linux"); }
};
