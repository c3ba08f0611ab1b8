/*
 * Measures text for the layout by choosing the regular or bold face and passing the size on in
 * pixels per em. Load must succeed before the results mean anything.
 */
#include "Engine/Window/TrueTypeFontMeasure.h"

const TCHAR* FTrueTypeFontMeasure::RegularFontPath()
{
    return TEXT("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

const TCHAR* FTrueTypeFontMeasure::BoldFontPath()
{
    return TEXT("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
}

bool FTrueTypeFontMeasure::Load(const FString& RegularPath, const FString& BoldPath)
{
    if (!Regular.LoadFromFile(RegularPath)) return false;
    // The result is ignored on purpose: FontFor checks IsLoaded and uses Regular instead.
    Bold.LoadFromFile(BoldPath);
    return true;
}

const FTrueTypeFont& FTrueTypeFontMeasure::FontFor(const FSlateFontInfo& Font) const
{
    return Bold.IsLoaded() && Font.TypefaceFontName.ToString().Contains(TEXT("Bold")) ? Bold : Regular;
}

double FTrueTypeFontMeasure::MeasureLineWidth(const FString& Line, const FSlateFontInfo& Font) const
{
    const float Em = FTrueTypeFont::EmPixels(Font.Size);
    // Letter spacing is in thousandths of an em: size 12 is 16 px, so a spacing of 100 adds 1.6 px
    // per character.
    return FontFor(Font).MeasureWidth(Line, Em, Em * float(Font.LetterSpacing) / 1000.f);
}

double FTrueTypeFontMeasure::GetLineHeight(const FSlateFontInfo& Font) const
{
    return FontFor(Font).GetLineHeight(FTrueTypeFont::EmPixels(Font.Size));
}
