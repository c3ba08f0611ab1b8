#pragma once
// FUtf8: the engine's strings hold UTF-8; these tell well-formed text from broken bytes and mend it.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/String.h"

#include <string_view>

struct FUtf8
{
    // Length of the well-formed sequence starting at S[I] (1 for ASCII), or 0 when it is none: a stray
    // continuation byte, a cut sequence, an overlong form, a surrogate or a code past U+10FFFF.
    static size_t SequenceLength(std::string_view S, size_t I);
    static bool IsValid(std::string_view S);
    // The text with every byte that starts no well-formed sequence replaced by U+FFFD.
    static FString Repair(const FString& Text);
    // Characters (code points) of the text; a broken byte counts as one.
    static int32 CountChars(const FString& Text);
};
