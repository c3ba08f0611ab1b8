/*
 * Creates random 128-bit identifiers and converts them to and from text. Formatting and parsing
 * share one layout: A gives the first eight digits, B and C split into two groups of four, and D
 * gives the last eight. Parse picks a format by the length of the text and hands over to
 * ParseExact, which checks size and braces before the helpers index into the string. The caller's
 * guid is written only after the whole text has parsed.
 */
#include "Engine/Core/Guid.h"
#include <mutex>
#include <random>

FGuid FGuid::NewGuid()
{
    // Drawing from the engine changes its state, so threads take turns and both draws happen under
    // one lock.
    static std::mutex Mutex;
    // Seeded once, on the first call; initialization of a function-local static is already
    // thread-safe, so it runs before the lock is taken.
    static std::mt19937_64 Engine{[] {
        std::random_device Device;
        std::seed_seq Seq{Device(), Device(), Device(), Device(), Device(), Device(), Device(), Device()};
        return std::mt19937_64(Seq);
    }()};
    std::lock_guard<std::mutex> Lock(Mutex);
    FGuid Result;
    // An all-zero draw would count as invalid, so it is thrown away and drawn again.
    do
    {
        const uint64 First = Engine();
        const uint64 Second = Engine();
        Result = FGuid(static_cast<uint32>(First >> 32), static_cast<uint32>(First), static_cast<uint32>(Second >> 32),
                       static_cast<uint32>(Second));
    } while (!Result.IsValid());
    return Result;
}

FString FGuid::ToString(EGuidFormats Format) const
{
    switch (Format)
    {
    case EGuidFormats::DigitsWithHyphens:
        // B = 0x11112222 prints as "1111-2222". The last group of twelve digits is the low half of
        // C followed by D.
        return FString::Printf("%08X-%04X-%04X-%04X-%04X%08X", A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
    case EGuidFormats::DigitsWithHyphensInBraces:
        return FString::Printf("{%08X-%04X-%04X-%04X-%04X%08X}", A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
    case EGuidFormats::DigitsWithHyphensLower:
        return FString::Printf("%08x-%04x-%04x-%04x-%04x%08x", A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
    case EGuidFormats::DigitsLower:
        return FString::Printf("%08x%08x%08x%08x", A, B, C, D);
    case EGuidFormats::Digits:
    default:
        return FString::Printf("%08X%08X%08X%08X", A, B, C, D);
    }
}

namespace {
// Reads Count hex digits, most significant first: "1F" gives 1, then (1 << 4) | 15 = 31. Out is
// left alone on failure. Up to eight digits fit the 32-bit result.
bool HexValue(const std::string& S, size_t Start, size_t Count, uint32& Out)
{
    if (Start + Count > S.size())
    {
        return false;
    }
    uint32 Value = 0;
    for (size_t I = Start; I < Start + Count; ++I)
    {
        const char Ch = S[I];
        uint32 Digit;
        if (Ch >= '0' && Ch <= '9')
        {
            Digit = Ch - '0';
        }
        else if (Ch >= 'a' && Ch <= 'f')
        {
            Digit = Ch - 'a' + 10;
        }
        else if (Ch >= 'A' && Ch <= 'F')
        {
            Digit = Ch - 'A' + 10;
        }
        else
        {
            return false;
        }
        Value = (Value << 4) | Digit;
    }
    Out = Value;
    return true;
}

// "AAAAAAAA-BBBB-BBBB-CCCC-CCCCDDDDDDDD" starting at Offset.
bool ParseHyphenated(const std::string& S, size_t Offset, FGuid& Out)
{
    // Reads as far as Offset + 23 without a bounds check, so the caller must have checked the
    // length first, as ParseExact does.
    if (S[Offset + 8] != '-' || S[Offset + 13] != '-' || S[Offset + 18] != '-' || S[Offset + 23] != '-')
    {
        return false;
    }
    uint32 A, B1, B2, C1, C2, D;
    if (!HexValue(S, Offset, 8, A) || !HexValue(S, Offset + 9, 4, B1) || !HexValue(S, Offset + 14, 4, B2) ||
        !HexValue(S, Offset + 19, 4, C1) || !HexValue(S, Offset + 24, 4, C2) || !HexValue(S, Offset + 28, 8, D))
    {
        return false;
    }
    // The two halves go back together: 0x1111 and 0x2222 become 0x11112222.
    Out = FGuid(A, (B1 << 16) | B2, (C1 << 16) | C2, D);
    return true;
}

bool ParseDigits(const std::string& S, FGuid& Out)
{
    uint32 A, B, C, D;
    if (!HexValue(S, 0, 8, A) || !HexValue(S, 8, 8, B) || !HexValue(S, 16, 8, C) || !HexValue(S, 24, 8, D))
    {
        return false;
    }
    Out = FGuid(A, B, C, D);
    return true;
}
} // namespace

bool FGuid::ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid)
{
    const std::string& S = GuidString.Std();
    FGuid Result;
    bool bOk = false;
    switch (Format)
    {
    // Upper and lower case share a branch because HexValue takes both.
    case EGuidFormats::Digits:
    case EGuidFormats::DigitsLower:
        bOk = S.size() == 32 && ParseDigits(S, Result);
        break;
    case EGuidFormats::DigitsWithHyphens:
    case EGuidFormats::DigitsWithHyphensLower:
        bOk = S.size() == 36 && ParseHyphenated(S, 0, Result);
        break;
    case EGuidFormats::DigitsWithHyphensInBraces:
        // 38 is the 36 hyphenated characters plus two braces; offset 1 skips the opening one.
        bOk = S.size() == 38 && S.front() == '{' && S.back() == '}' && ParseHyphenated(S, 1, Result);
        break;
    }
    if (bOk)
    {
        OutGuid = Result;
    }
    return bOk;
}

bool FGuid::Parse(const FString& GuidString, FGuid& OutGuid)
{
    // The three layouts have different lengths, so the length alone selects one.
    switch (GuidString.Len())
    {
    case 32:
        return ParseExact(GuidString, EGuidFormats::Digits, OutGuid);
    case 36:
        return ParseExact(GuidString, EGuidFormats::DigitsWithHyphens, OutGuid);
    case 38:
        return ParseExact(GuidString, EGuidFormats::DigitsWithHyphensInBraces, OutGuid);
    default:
        return false;
    }
}

uint32 GetTypeHash(const FGuid& Guid)
{
    // Uses the same four fields as operator==, so equal guids hash alike.
    return HashCombine(HashCombine(Guid.A, Guid.B), HashCombine(Guid.C, Guid.D));
}
