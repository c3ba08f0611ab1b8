#pragma once
// The process command line as one string ("-headless -ExecCmds=\"stat fps; quit\" L_World").
#include "Engine/Core/String.h"

class FCommandLine
{
public:
    static const TCHAR* Get();
    static void Set(const TCHAR* NewCommandLine);
    // Adds text as is; callers put the leading space where they want one.
    static void Append(const TCHAR* AppendString);
    // Builds the line from main's arguments (argv[0] excluded), quoting values that hold spaces.
    static void SetFromArgs(int32 ArgC, const char* const* ArgV);
};
