/*
 * Loads a font file into memory and answers metric and bitmap queries from it through
 * stb_truetype. LoadFromFile must succeed first; until then the metrics are 0 and RasterizeGlyph
 * returns false. The library works in the font's own units, so each query multiplies by a scale
 * worked out from the em size in pixels.
 */
#include "Engine/Window/TrueTypeFont.h"

#include "Engine/Core/Math/MathUtility.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

struct FTrueTypeFont::FImpl
{
    // Info keeps pointers into these bytes, so they must live, unmoved, as long as Info is used.
    std::vector<unsigned char> Data;
    stbtt_fontinfo Info{};
    int Ascent = 0, Descent = 0, LineGap = 0;
};

FTrueTypeFont::FTrueTypeFont() : Impl(MakeUnique<FImpl>()) {}
// Defined here, where FImpl is complete, because the unique pointer has to delete it.
FTrueTypeFont::~FTrueTypeFont() = default;

bool FTrueTypeFont::LoadFromFile(const FString& Path)
{
    // Cleared first, so a failed reload leaves the font unloaded instead of half replaced.
    bLoaded = false;
    std::ifstream File(*Path, std::ios::binary);
    if (!File) return false;
    Impl->Data.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
    if (Impl->Data.empty()) return false;
    const int Offset = stbtt_GetFontOffsetForIndex(Impl->Data.data(), 0);
    if (Offset < 0 || !stbtt_InitFont(&Impl->Info, Impl->Data.data(), Offset)) return false;
    stbtt_GetFontVMetrics(&Impl->Info, &Impl->Ascent, &Impl->Descent, &Impl->LineGap);
    bLoaded = true;
    return true;
}

static float Scale(const stbtt_fontinfo& Info, float EmPx)
{
    // Pixels per font unit: with 2048 units to the em and EmPx = 16 this is 16 / 2048 = 0.0078125.
    return stbtt_ScaleForMappingEmToPixels(&Info, EmPx);
}

float FTrueTypeFont::GetAscent(float EmPx) const
{
    return bLoaded ? Impl->Ascent * Scale(Impl->Info, EmPx) : 0.f;
}

float FTrueTypeFont::GetDescent(float EmPx) const
{
    // Font files give the descent as a negative number below the baseline; the sign is turned to
    // return a positive distance.
    return bLoaded ? -Impl->Descent * Scale(Impl->Info, EmPx) : 0.f;
}

float FTrueTypeFont::GetLineHeight(float EmPx) const
{
    return bLoaded ? (Impl->Ascent - Impl->Descent + Impl->LineGap) * Scale(Impl->Info, EmPx) : 0.f;
}

float FTrueTypeFont::GetAdvance(uint32 CodePoint, float EmPx) const
{
    if (!bLoaded) return 0.f;
    int Advance = 0, Bearing = 0;
    stbtt_GetCodepointHMetrics(&Impl->Info, int(CodePoint), &Advance, &Bearing);
    return Advance * Scale(Impl->Info, EmPx);
}

float FTrueTypeFont::GetKerning(uint32 Left, uint32 Right, float EmPx) const
{
    return bLoaded ? stbtt_GetCodepointKernAdvance(&Impl->Info, int(Left), int(Right)) * Scale(Impl->Info, EmPx) : 0.f;
}

float FTrueTypeFont::MeasureWidth(const FString& Text, float EmPx, float LetterSpacingPx) const
{
    TArray<uint32> Codes;
    DecodeUtf8(Text, Codes);
    float Width = 0.f;
    for (int32 I = 0; I < Codes.Num(); ++I)
    {
        // Spacing follows each code point, the last included: three letters at 2 px gain 6 px.
        // Kerning applies only between neighbours.
        Width += GetAdvance(Codes[I], EmPx) + LetterSpacingPx;
        if (I + 1 < Codes.Num()) Width += GetKerning(Codes[I], Codes[I + 1], EmPx);
    }
    return Width;
}

bool FTrueTypeFont::RasterizeGlyph(uint32 CodePoint, float EmPx, FGlyphBitmap& Out) const
{
    Out = FGlyphBitmap();
    if (!bLoaded) return false;
    const float S = Scale(Impl->Info, EmPx);
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    // The box is relative to the pen on the baseline with Y down: X0 = 1, Y0 = -12, X1 = 9, Y1 = 0
    // gives an 8 x 12 bitmap that starts 12 pixels above the baseline.
    stbtt_GetCodepointBitmapBox(&Impl->Info, int(CodePoint), S, S, &X0, &Y0, &X1, &Y1);
    Out.Advance = GetAdvance(CodePoint, EmPx);
    Out.OffsetX = X0;
    Out.OffsetY = Y0;
    Out.Width = FMath::Max(X1 - X0, 0);
    Out.Height = FMath::Max(Y1 - Y0, 0);
    Out.Coverage.SetNum(size_t(Out.Width) * size_t(Out.Height));
    // A blank glyph such as a space has an empty box; it still succeeds and carries its advance.
    if (Out.Width > 0 && Out.Height > 0)
        stbtt_MakeCodepointBitmap(&Impl->Info, Out.Coverage.data(), Out.Width, Out.Height, Out.Width, S, S, int(CodePoint));
    return true;
}

void FTrueTypeFont::DecodeUtf8(const FString& Text, TArray<uint32>& OutCodePoints)
{
    OutCodePoints.Reset();
    const std::string& S = Text.Std();
    for (size_t I = 0; I < S.size();)
    {
        const unsigned char C = static_cast<unsigned char>(S[I]);
        int Extra = C >= 0xF0 && C < 0xF8 ? 3 : C >= 0xE0 ? 2 : C >= 0xC0 ? 1 : 0;
        if (C >= 0xF8) Extra = 0;
        // The lead byte gives the top bits and each following byte six more: E2 82 AC starts as
        // 0x02, becomes 0x82, then 0x20AC.
        uint32 Code = Extra == 3 ? (C & 0x07) : Extra == 2 ? (C & 0x0F) : Extra == 1 ? (C & 0x1F) : C;
        bool bValid = true;
        for (int K = 1; bValid && K <= Extra; ++K)
        {
            if (I + K >= S.size() || (static_cast<unsigned char>(S[I + K]) & 0xC0) != 0x80) bValid = false;
            else Code = (Code << 6) | (static_cast<unsigned char>(S[I + K]) & 0x3F);
        }
        if (!bValid)
        {
            // Only one byte is consumed, so decoding resumes at the very next byte and a valid
            // character there is not lost.
            OutCodePoints.Add(C);
            ++I;
            continue;
        }
        OutCodePoints.Add(Code);
        I += size_t(Extra) + 1;
    }
}
