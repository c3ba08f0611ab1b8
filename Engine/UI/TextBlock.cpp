/*
 * Lays text out into lines, reports their size and draws them with an optional shadow.
 * ComputeDesiredSize and OnPaint both go through UpdateLines, which measures again only when its
 * inputs change. ArrangeChildren records the width given, which feeds the next wrap width and so
 * may need another layout pass. When drawing, GetLinesFittedTo supplies shortened copies of lines
 * that are too wide, leaving the measured lines as they were.
 */
#include "Engine/UI/TextBlock.h"

#include "Engine/UI/UIViewport.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UTextBlock)

UTextBlock::UTextBlock()
{
    // Text does not take clicks from what it sits on.
    Visibility = ESlateVisibility::SelfHitTestInvisible;
}

// Replaces font, colour and shadow only; wrapping, margin and justification keep their values.
void UTextBlock::SetTextStyle(const FTextBlockStyle& Style)
{
    Font = Style.Font;
    ColorAndOpacity = Style.ColorAndOpacity;
    ShadowOffset = Style.ShadowOffset;
    ShadowColorAndOpacity = Style.ShadowColorAndOpacity;
}

float UTextBlock::GetEffectiveWrapWidth() const
{
    float Wrap = WrapTextAt > 0.f ? WrapTextAt : 0.f;
    // Before the first arrangement ArrangedWidth is 0, so only WrapTextAt can wrap the text. Later
    // the narrower wins: WrapTextAt 300 in a width of 220 with side margins of 10 wraps at 200.
    // The floor of 1 matters because a result of 0 stands for no wrapping.
    if (AutoWrapText && ArrangedWidth > 0.f)
    {
        const float Auto = std::max(1.f, ArrangedWidth - Margin.Left - Margin.Right);
        Wrap = Wrap > 0.f ? std::min(Wrap, Auto) : Auto;
    }
    return Wrap;
}

void UTextBlock::UpdateLines(float WrapWidth) const
{
    const IFontMeasure& Measure = FUIFontMeasure::Get();
    const FString& Display = GetDisplayString();
    // The measure's address is part of the key, so switching to another measure object lays the
    // text out again.
    if (CachedMeasure == &Measure && CachedWrap == WrapWidth && CachedFont == Font && CachedString.Equals(Display, ESearchCase::CaseSensitive))
        return;
    Measure.Layout(Display, Font, WrapWidth, Lines);
    // New lines make the shortened copies stale even at an unchanged width; -1 marks them as not
    // built.
    FittedWidth = -1.0;
    CachedMeasure = &Measure;
    CachedWrap = WrapWidth;
    CachedFont = Font;
    CachedString = Display;
}

const FTextLayoutLines& UTextBlock::GetLinesFittedTo(double InnerWidth) const
{
    bool bTooWide = false;
    // Half a unit of slack absorbs small rounding differences: for an inner width of 100, a line
    // of 100.4 is kept and one of 100.6 counts as too wide.
    for (double W : Lines.LineWidths) bTooWide |= W > InnerWidth + 0.5;
    if (!bTooWide || OverflowPolicy != ETextOverflowPolicy::Ellipsis) return Lines;
    if (FittedWidth == InnerWidth) return FittedLines;
    FittedWidth = InnerWidth;
    // Copied afresh from Lines, so a widened slot gets back text that a narrower one had
    // shortened.
    FittedLines = Lines;
    const IFontMeasure& Measure = FUIFontMeasure::Get();
    for (int32 I = 0; I < FittedLines.Lines.Num(); ++I)
    {
        if (FittedLines.LineWidths[I] <= InnerWidth + 0.5) continue;
        FittedLines.Lines[I] = KpShortenWithEllipsis(Measure, FittedLines.Lines[I], Font, InnerWidth);
        // Measured again because OnPaint justifies by this width.
        FittedLines.LineWidths[I] = Measure.MeasureLineWidth(FittedLines.Lines[I], Font);
    }
    return FittedLines;
}

FVector2D UTextBlock::ComputeDesiredSize(float LayoutScale) const
{
    UpdateLines(GetEffectiveWrapWidth());
    // A separate copy is needed because OnPaint can refresh CachedString without a layout; the
    // difference tells it that the text changed since this measurement.
    MeasuredString = CachedString;
    FVector2D Size = Lines.Size;
    // Empty text still takes one line's height, so clearing it does not collapse the row.
    if (Text.IsEmpty()) Size = FVector2D(0.0, Lines.LineHeight);
    Size.Y *= LineHeightPercentage;
    Size.X = std::max<double>(Size.X, MinDesiredWidth);
    return Size + Margin.GetDesiredSize();
}

void UTextBlock::ArrangeChildren(const FGeometry& MyGeometry)
{
    const float Width = float(MyGeometry.GetLocalSize().X);
    // Asking only when the width differs lets the layout settle instead of requesting another pass
    // every time.
    if (AutoWrapText && Width != ArrangedWidth)
    {
        ArrangedWidth = Width;
        FUIViewport::Get().RequestRelayout();
    }
}

int32 UTextBlock::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled)
{
    // Needed again here because the text, font or wrap width may have changed since
    // ComputeDesiredSize.
    UpdateLines(GetEffectiveWrapWidth());
    const FLinearColor Color = ColorAndOpacity.GetColor(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint();
    const FLinearColor Shadow = ShadowColorAndOpacity * InWidgetStyle.GetColorAndOpacityTint();
    const bool bShadow = ShadowColorAndOpacity.A > 0.f && (ShadowOffset.X != 0.0 || ShadowOffset.Y != 0.0);
    const ESlateDrawEffect Effects = bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
    const double Inner = AllottedGeometry.GetLocalSize().X - Margin.Left - Margin.Right;
    // A text set since the last layout (in a widget's tick) that has outgrown the place laid out for the old
    // one is laid out again before the frame is drawn, not shortened for it.
    if (!CachedString.Equals(MeasuredString, ESearchCase::CaseSensitive))
    {
        bool bOutgrown = false;
        for (double W : Lines.LineWidths) bOutgrown |= W > Inner + 0.5;
        if (bOutgrown) FUIViewport::Get().RequestRelayout();
    }
    const FTextLayoutLines& Shown = GetLinesFittedTo(Inner);
    const double LineStep = Shown.LineHeight * LineHeightPercentage;
    for (int32 I = 0; I < Shown.Lines.Num(); ++I)
    {
        double X = Margin.Left;
        if (Justification == ETextJustify::Center) X += (Inner - Shown.LineWidths[I]) * 0.5;
        else if (Justification == ETextJustify::Right) X += Inner - Shown.LineWidths[I];
        // A line cut off rather than shortened starts at the slot's left edge whatever its justification.
        if (Shown.LineWidths[I] > Inner) X = Margin.Left;
        const FVector2D Pos(X, Margin.Top + LineStep * I);
        const FVector2D Size(Shown.LineWidths[I], Shown.LineHeight);
        if (bShadow)
            FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(Pos + ShadowOffset, Size),
                                        Shown.Lines[I], Font, Effects, Shadow);
        FSlateDrawElement::MakeText(OutDrawElements, LayerId + (bShadow ? 1 : 0),
                                    AllottedGeometry.ToPaintGeometry(Pos, Size), Shown.Lines[I], Font, Effects, Color);
    }
    // With a shadow the text sits one layer above it, so callers must continue from the higher
    // layer.
    return LayerId + (bShadow ? 1 : 0);
}
