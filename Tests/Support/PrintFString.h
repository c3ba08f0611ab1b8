#pragma once
// Readable failure messages for strings: GoogleTest prints an FString through this.
#include "Engine/Core/String.h"

#include <ostream>

inline void PrintTo(const FString& S, std::ostream* Os)
{
    *Os << '"' << S.Std() << '"';
}
