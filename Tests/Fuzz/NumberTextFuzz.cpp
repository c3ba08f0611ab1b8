// Numbers and text read from outside (config values, console arguments, save fields): what parses is
// finite, and a number written with the exact rule reads back as the same number; dates and ids that
// parse write and parse back the same; number formatting never fails on what parses.
#include "FuzzSupport.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Text.h"
#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelpmoorFuzz::Init();
    // The readers take C strings: the text up to the first NUL.
    const std::string Bytes = KelpmoorFuzz::Text(Data, Size);
    const std::string Text(Bytes.c_str());
    const char* S = Text.c_str();

    float F = 0.f;
    if (LexTryParseString(F, S))
    {
        KP_FUZZ_CHECK(std::isfinite(F), Text);
        float Back = 0.f;
        const FString Exact = LexToExactString(F);
        KP_FUZZ_CHECK(LexTryParseString(Back, *Exact) && std::memcmp(&Back, &F, sizeof F) == 0, Text + " -> " + Exact.Std());
        FText::AsNumber(F);
        FText::AsPercent(F);
    }
    double D = 0.0;
    if (LexTryParseString(D, S))
    {
        KP_FUZZ_CHECK(std::isfinite(D), Text);
        FText::AsNumber(D);
    }
    int32 I = 0;
    if (LexTryParseString(I, S))
    {
        int32 Back = 0;
        KP_FUZZ_CHECK(LexTryParseString(Back, *LexToString(I)) && Back == I, Text);
        FText::AsNumber(I);
    }
    int64 L = 0;
    if (LexTryParseString(L, S))
    {
        int64 Back = 0;
        KP_FUZZ_CHECK(LexTryParseString(Back, *LexToString(L)) && Back == L, Text);
        FText::AsNumber(L);
    }
    bool B = false;
    LexTryParseString(B, S);

    FDateTime Date;
    if (FDateTime::Parse(FString(Text), Date))
    {
        FDateTime Back;
        KP_FUZZ_CHECK(FDateTime::Parse(Date.ToString(), Back) && Back == Date, Text + " -> " + Date.ToString().Std());
    }
    FDateTime::ParseIso8601(S, Date);
    FGuid Guid;
    if (FGuid::Parse(FString(Text), Guid))
    {
        FGuid Back;
        KP_FUZZ_CHECK(FGuid::Parse(Guid.ToString(), Back) && Back == Guid, Text);
    }

    // Format patterns from text (localised strings are outside input too).
    FFormatOrderedArguments Args;
    Args.Add(FText::FromString(TEXT("bins")));
    Args.Add(FFormatArgumentValue(int32(3)));
    FText::Format(FTextFormat::FromString(FString(Text)), Args);
    return 0;
}
