#pragma once
// The process command line as one string ("-headless -ExecCmds=\"stat fps; quit\" L_World").
#include "Engine/Core/Array.h"
#include "Engine/Core/String.h"

class FCommandLine
{
public:
    static const TCHAR* Get();
    static void Set(const TCHAR* NewCommandLine);
    // Adds text as is; callers put the leading space where they want one.
    static void Append(const TCHAR* AppendString);
    // Builds the line from main's arguments (argv[0] excluded) so that each reads back exactly as given:
    // a plain argument stays bare; otherwise "-Key=" keeps its value in double quotes, anything else is
    // quoted whole, and inside quotes '"' and '\' are escaped with a backslash.
    static void SetFromArgs(int32 ArgC, const char* const* ArgV);
    static FString BuildFromArgs(const TArray<FString>& Args);
    // The arguments back out of such a line (quotes removed, escapes undone).
    static TArray<FString> ParseArgs(const TCHAR* Line);
};
