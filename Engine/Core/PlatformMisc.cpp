#include "Engine/Core/PlatformMisc.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<bool> bExitRequested{false};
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
    if (bForce)
        std::_Exit(0);
    bExitRequested.store(true);
}

bool FPlatformMisc::IsExitRequested()
{
    return bExitRequested.load();
}

void FPlatformMisc::ClearExitRequest()
{
    bExitRequested.store(false);
}
