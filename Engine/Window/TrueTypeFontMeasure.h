#pragma once
// The layout's font-measure service on real fonts: DejaVu Sans, regular and bold (a typeface name
// with "Bold" in it picks the bold file). Widths and heights are in layout units.
#include "Engine/UI/FontMeasure.h"
#include "Engine/Window/TrueTypeFont.h"

class FTrueTypeFontMeasure : public IFontMeasure
{
public:
    static const TCHAR* RegularFontPath();
    static const TCHAR* BoldFontPath();

    // Loads both faces; false when the regular one cannot be read (bold falls back to regular).
    bool Load(const FString& RegularPath = RegularFontPath(), const FString& BoldPath = BoldFontPath());

    double MeasureLineWidth(const FString& Line, const FSlateFontInfo& Font) const override;
    double GetLineHeight(const FSlateFontInfo& Font) const override;

    const FTrueTypeFont& FontFor(const FSlateFontInfo& Font) const;

private:
    FTrueTypeFont Regular;
    FTrueTypeFont Bold;
};
