#pragma once
// How big text is: the layout asks the font-measure service for a string's size in a font, wrapped
// at a width. Headless, a fixed metric stands in (each character half the font size wide, lines 1.2
// times the size high); the window back end installs real metrics with FUIFontMeasure::Set.
#include "Engine/Core/Templates.h"
#include "Engine/UI/SlateTypes.h"

struct FTextLayoutLines
{
    TArray<FString> Lines;
    TArray<double> LineWidths;
    double LineHeight = 0.0;
    FVector2D Size = FVector2D(0, 0);
};

class IFontMeasure
{
public:
    virtual ~IFontMeasure() = default;
    // Width of one line of text (no line breaks) in layout units.
    virtual double MeasureLineWidth(const FString& Line, const FSlateFontInfo& Font) const = 0;
    virtual double GetLineHeight(const FSlateFontInfo& Font) const = 0;

    // The text broken into lines: at line breaks, and at word boundaries to stay within WrapWidth when
    // it is positive (a word wider than WrapWidth is broken between characters).
    virtual void Layout(const FString& Text, const FSlateFontInfo& Font, float WrapWidth, FTextLayoutLines& Out) const;
    FVector2D Measure(const FString& Text, const FSlateFontInfo& Font, float WrapWidth = 0.f) const;
};

// Each character 0.5 x size wide, each line 1.2 x size high.
class FFixedFontMeasure : public IFontMeasure
{
public:
    double MeasureLineWidth(const FString& Line, const FSlateFontInfo& Font) const override;
    double GetLineHeight(const FSlateFontInfo& Font) const override;
};

class FUIFontMeasure
{
public:
    static const IFontMeasure& Get();
    // The real metrics the window back end installed, or null while the fixed metric stands in.
    static const IFontMeasure* GetInstalled();
    // Null puts the fixed metric back.
    static void Set(TSharedPtr<IFontMeasure> InMeasure);
};

// The longest start of Line that fits MaxWidth with an ellipsis after it ("Spaceport (Spac…"); empty
// when not even the ellipsis fits.
FString KpShortenWithEllipsis(const IFontMeasure& Measure, const FString& Line, const FSlateFontInfo& Font, double MaxWidth);

// The lines of a text, split at its line breaks ("\n", "\r\n").
TArray<FString> KpSplitLines(const FString& Text);

// The number of Unicode code points in a UTF-8 string.
int32 KpUtf8Length(const FString& Text);
// Appends a code point as UTF-8.
void KpAppendUtf8(FString& Text, uint32 CodePoint);
