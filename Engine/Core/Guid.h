#pragma once
// FGuid: a 128-bit identifier. The all-zero guid is the invalid one and never names anything.
#include "Engine/Core/CoreTypes.h"
#include "Engine/Core/Hash.h"
#include "Engine/Core/String.h"

enum class EGuidFormats : uint8
{
    // "00000000111111112222222233333333"
    Digits,
    // "00000000-1111-1111-2222-222233333333"
    DigitsWithHyphens,
    // "{00000000-1111-1111-2222-222233333333}"
    DigitsWithHyphensInBraces,
    // "00000000-1111-1111-2222-222233333333", lowercase
    DigitsWithHyphensLower,
    // "00000000111111112222222233333333", lowercase
    DigitsLower,
};

struct FGuid
{
    uint32 A = 0;
    uint32 B = 0;
    uint32 C = 0;
    uint32 D = 0;

    constexpr FGuid() = default;
    constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}

    // A fresh random guid; never the invalid one.
    static FGuid NewGuid();
    // Reads any of the formats above (hex digits in either case).
    static bool Parse(const FString& GuidString, FGuid& OutGuid);
    // Reads exactly the given format (the lowercase formats also accept uppercase digits).
    static bool ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid);

    constexpr bool IsValid() const { return (A | B | C | D) != 0; }
    void Invalidate() { A = B = C = D = 0; }
    FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

    uint32& operator[](int32 Index) { return Index == 0 ? A : (Index == 1 ? B : (Index == 2 ? C : D)); }
    uint32 operator[](int32 Index) const { return Index == 0 ? A : (Index == 1 ? B : (Index == 2 ? C : D)); }
    constexpr bool operator==(const FGuid& O) const { return A == O.A && B == O.B && C == O.C && D == O.D; }
    constexpr bool operator!=(const FGuid& O) const { return !(*this == O); }
    // Orders by A, then B, C, D.
    constexpr bool operator<(const FGuid& O) const
    {
        return A != O.A ? A < O.A : (B != O.B ? B < O.B : (C != O.C ? C < O.C : D < O.D));
    }
};

uint32 GetTypeHash(const FGuid& Guid);
inline FString LexToString(const FGuid& Guid)
{
    return Guid.ToString();
}
inline bool LexTryParseString(FGuid& Out, const char* S)
{
    return FGuid::Parse(FString(S), Out);
}
