#pragma once
// Shared set-up of the fuzz targets: each target is one reader of outside input, run by libFuzzer
// under the address and undefined-behaviour sanitizers. A broken promise (a round trip that changes
// a value, two readers that disagree) aborts like a crash does, so the run fails and keeps the input.
#include "Engine/Core/String.h"
#include <cstddef>
#include <cstdint>
#include <string>

namespace KelpmoorFuzz
{
// Once per process: quiet logging, a Saved folder of the fuzzer's own, the content loaders in.
void Init();
// The input as text (bytes as they are, NUL bytes included).
inline std::string Text(const uint8_t* Data, size_t Size)
{
    return std::string(reinterpret_cast<const char*>(Data), Size);
}
// A folder of this process under the fuzzer's Saved folder (created on first use).
FString ScratchDir();
// Frees the objects the input made.
void CollectGarbage();
// Reports the broken promise with the input's text and aborts.
[[noreturn]] void Fail(const char* What, const std::string& Detail);
} // namespace KelpmoorFuzz

#define KP_FUZZ_CHECK(Condition, Detail)                                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(Condition)) ::KelpmoorFuzz::Fail(#Condition, (Detail));                                                  \
    } while (0)
