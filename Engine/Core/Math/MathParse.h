#pragma once
// Reading "Key=Value" numbers out of the text forms the math types write with ToString.
#include "Engine/Core/String.h"

namespace MathParse {
// Finds "Key=" (case-insensitive, not preceded by a letter) and reads the number after it.
bool NamedNumber(const FString& In, const char* Key, double& Out);
} // namespace MathParse
