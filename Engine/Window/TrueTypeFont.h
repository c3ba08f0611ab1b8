#pragma once
// A TrueType font file read with stb_truetype: metrics for layout and glyph bitmaps for drawing, at a
// font size in the UI's units (points: one em is Size x 4/3 pixels at scale 1).
#include "Engine/Core/Array.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"

struct FGlyphBitmap
{
    int32 Width = 0;
    int32 Height = 0;
    // From the pen position on the baseline to the bitmap's top-left corner, in pixels.
    int32 OffsetX = 0;
    int32 OffsetY = 0;
    float Advance = 0.f;
    TArray<uint8> Coverage;
};

class FTrueTypeFont
{
public:
    FTrueTypeFont();
    ~FTrueTypeFont();
    FTrueTypeFont(const FTrueTypeFont&) = delete;
    FTrueTypeFont& operator=(const FTrueTypeFont&) = delete;

    bool LoadFromFile(const FString& Path);
    bool IsLoaded() const { return bLoaded; }

    static float EmPixels(float FontSize) { return FontSize * 4.f / 3.f; }
    // Ascent above and descent below the baseline (positive), and the line height, in pixels.
    float GetAscent(float EmPx) const;
    float GetDescent(float EmPx) const;
    float GetLineHeight(float EmPx) const;
    float GetAdvance(uint32 CodePoint, float EmPx) const;
    float GetKerning(uint32 Left, uint32 Right, float EmPx) const;
    // The width of a line of UTF-8 text.
    float MeasureWidth(const FString& Text, float EmPx, float LetterSpacingPx = 0.f) const;
    bool RasterizeGlyph(uint32 CodePoint, float EmPx, FGlyphBitmap& Out) const;

    // The code points of UTF-8 text (a malformed byte stands for itself).
    static void DecodeUtf8(const FString& Text, TArray<uint32>& OutCodePoints);

private:
    struct FImpl;
    TUniquePtr<FImpl> Impl;
    bool bLoaded = false;
};
