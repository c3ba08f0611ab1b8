/*
 * Reads and changes the process's environment and keeps the request to quit in two atomics, a flag
 * and an exit code. An unforced request is only recorded, to be polled through IsExitRequested; a
 * forced one ends the process on the spot. ClearExitRequest resets both.
 */
#include "Engine/Core/PlatformMisc.h"

#include "Engine/Core/Logging.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {
std::atomic<bool> bExitRequested{false};
std::atomic<uint8> RequestedExitCode{0};
}

FString FPlatformMisc::GetEnvironmentVariable(const TCHAR* VariableName)
{
    const char* Value = VariableName ? std::getenv(VariableName) : nullptr;
    return FString(Value ? Value : "");
}

bool FPlatformMisc::HasEnvironmentVariable(const TCHAR* VariableName)
{
    return VariableName && std::getenv(VariableName) != nullptr;
}

TArray<FString> FPlatformMisc::GetEnvironmentVariableNames()
{
    TArray<FString> Names;
    for (char** Entry = environ; Entry && *Entry; ++Entry)
    {
        const char* Equals = std::strchr(*Entry, '=');
        // Skips entries without a name or without '='.
        if (Equals && Equals != *Entry) Names.Add(FString(std::string(*Entry, size_t(Equals - *Entry))));
    }
    Names.Sort();
    return Names;
}

void FPlatformMisc::SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value)
{
    if (!VariableName || !*VariableName)
        return;
    if (Value && *Value)
        setenv(VariableName, Value, 1);
    else
        unsetenv(VariableName);
}

void FPlatformMisc::RequestExit(bool bForce)
{
    // _Exit runs no atexit handlers or static destructors. An unforced call leaves an exit code
    // stored earlier as it is.
    if (bForce)
        std::_Exit(0);
    bExitRequested.store(true);
}

void FPlatformMisc::RequestExitWithStatus(bool bForce, uint8 ReturnCode, const TCHAR* CallSite)
{
    // Stored before the flag, so a thread that sees the request also sees its code.
    RequestedExitCode.store(ReturnCode);
    if (bForce)
    {
        if (CallSite) std::fprintf(stderr, "Exit with code %d requested by %s\n", int(ReturnCode), CallSite);
        // _Exit does not promise to flush open streams, so it is done by hand.
        FLog::Flush();
        std::fflush(stderr);
        std::_Exit(ReturnCode);
    }
    bExitRequested.store(true);
}

uint8 FPlatformMisc::GetRequestedExitCode()
{
    return RequestedExitCode.load();
}

bool FPlatformMisc::IsExitRequested()
{
    return bExitRequested.load();
}

void FPlatformMisc::ClearExitRequest()
{
    bExitRequested.store(false);
    RequestedExitCode.store(0);
}
