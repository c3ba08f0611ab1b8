/*
 * Splits marked-up text into styled runs, then measures and paints them as lines of mixed fonts.
 * ParseRuns is the one place that reads tags; plain text, desired size and painting all call it
 * afresh, so nothing is cached here. ComputeDesiredSize and OnPaint walk the runs with the same
 * line-breaking steps and must change together, or the text would no longer match the size it
 * asked for.
 */
#include "Engine/UI/RichTextBlock.h"

#include "Engine/UI/FontMeasure.h"

#include <algorithm>
#include <cctype>

KP_IMPLEMENT_CLASS(URichTextBlock)

URichTextBlock::URichTextBlock()
{
    Visibility = ESlateVisibility::SelfHitTestInvisible;
}

// Returns a reference into this widget's own styles, so use it before those styles are changed.
const FTextBlockStyle& URichTextBlock::GetStyleFor(FName StyleName) const
{
    if (!StyleName.IsNone())
        if (const FTextBlockStyle* Found = TextStyles.Find(StyleName)) return *Found;
    return DefaultTextStyle;
}

// Styles do not nest: a tag replaces the current style and "</>" goes back to none, so
// "<A>x<B>y</>z" gives x in A, y in B and z in the default.
TArray<FRichTextRun> URichTextBlock::ParseRuns(const FString& Source)
{
    TArray<FRichTextRun> Runs;
    const std::string& S = Source.Std();
    std::string Current;
    FName Style;
    auto Flush = [&]() {
        // Empty runs are dropped, so "<Bold></>" yields nothing.
        if (!Current.empty()) Runs.Add({FString(Current), Style});
        Current.clear();
    };
    for (size_t I = 0; I < S.size();)
    {
        if (S[I] == '<')
        {
            // Tested before the name check, which refuses "/" and would show the closing tag as
            // text.
            if (S.compare(I, 3, "</>") == 0)
            {
                // Flush first: the text gathered so far belongs to the style that is about to
                // change.
                Flush();
                Style = NAME_None;
                I += 3;
                continue;
            }
            const size_t Close = S.find('>', I + 1);
            // "<>" has no name and stays as text.
            bool bTag = Close != std::string::npos && Close > I + 1;
            // In "1 < 2 <Bold>x</>" the first "<" finds the ">" of Bold, but the space between
            // rules it out as a tag. Only that one character is then copied, so the real tag is
            // still found. The cast matters because isalnum is undefined for negative char values.
            for (size_t J = I + 1; bTag && J < Close; ++J)
                if (!std::isalnum(static_cast<unsigned char>(S[J])) && S[J] != '_' && S[J] != '.') bTag = false;
            if (bTag)
            {
                Flush();
                Style = FName(S.substr(I + 1, Close - I - 1).c_str());
                I = Close + 1;
                continue;
            }
        }
        Current += S[I++];
    }
    // Text after the last tag has no later tag to flush it.
    Flush();
    return Runs;
}

FString URichTextBlock::GetPlainText() const
{
    FString Out;
    for (const FRichTextRun& R : ParseRuns(Text.ToString())) Out += R.Text;
    return Out;
}

FVector2D URichTextBlock::ComputeDesiredSize(float LayoutScale) const
{
    // Runs sit side by side on one line; a line break in a run starts a new line.
    const IFontMeasure& M = FUIFontMeasure::Get();
    double Width = 0.0, LineWidth = 0.0, Height = 0.0, LineHeight = 0.0;
    for (const FRichTextRun& R : ParseRuns(Text.ToString()))
    {
        const FSlateFontInfo& Font = GetStyleFor(R.StyleName).Font;
        TArray<FString> Parts;
        // False keeps empty parts, so two breaks in a row still make a blank line.
        R.Text.ParseIntoArray(Parts, TEXT("\n"), false);
        for (int32 P = 0; P < Parts.Num(); ++P)
        {
            // Only a break closes a line; the first part carries on the line the previous run left
            // open.
            if (P > 0)
            {
                Width = std::max(Width, LineWidth);
                Height += LineHeight;
                LineWidth = LineHeight = 0.0;
            }
            LineWidth += M.MeasureLineWidth(Parts[P], Font);
            LineHeight = std::max(LineHeight, M.GetLineHeight(Font));
        }
    }
    // The last line is still open here: heights of 20 and then 30 leave Height at 20 and return
    // 50. Text without runs gives zero.
    return FVector2D(std::max(Width, LineWidth), Height + LineHeight);
}

int32 URichTextBlock::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                              bool bParentEnabled)
{
    const IFontMeasure& M = FUIFontMeasure::Get();
    double X = 0.0, Y = 0.0, LineHeight = 0.0;
    const FVector2D Desired = GetDesiredSize();
    double Start = 0.0;
    // With 200 of room and a desired width of 80, Center starts at 60 and Right at 120. Each new
    // line goes back to this same start.
    if (Justification == ETextJustify::Center) Start = (AllottedGeometry.GetLocalSize().X - Desired.X) * 0.5;
    else if (Justification == ETextJustify::Right) Start = AllottedGeometry.GetLocalSize().X - Desired.X;
    X = Start;
    for (const FRichTextRun& R : ParseRuns(Text.ToString()))
    {
        const FTextBlockStyle& Style = GetStyleFor(R.StyleName);
        const FLinearColor Color = Style.ColorAndOpacity.GetColor(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint();
        TArray<FString> Parts;
        R.Text.ParseIntoArray(Parts, TEXT("\n"), false);
        for (int32 P = 0; P < Parts.Num(); ++P)
        {
            if (P > 0)
            {
                X = Start;
                Y += LineHeight;
                LineHeight = 0.0;
            }
            const double W = M.MeasureLineWidth(Parts[P], Style.Font);
            const double H = M.GetLineHeight(Style.Font);
            FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(X, Y), FVector2D(W, H)),
                                        Parts[P], Style.Font, ESlateDrawEffect::None, Color);
            X += W;
            // The tallest font on the line decides how far the next break moves down.
            LineHeight = std::max(LineHeight, H);
        }
    }
    return LayerId;
}
