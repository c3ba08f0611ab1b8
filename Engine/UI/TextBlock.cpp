#include "Engine/UI/TextBlock.h"

#include "Engine/UI/UIViewport.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UTextBlock)

UTextBlock::UTextBlock()
{
    // Text does not take clicks from what it sits on.
    Visibility = ESlateVisibility::SelfHitTestInvisible;
}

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
    const FString Display = GetDisplayString();
    if (CachedMeasure == &Measure && CachedWrap == WrapWidth && CachedFont == Font && CachedString.Equals(Display, ESearchCase::CaseSensitive))
        return;
    Measure.Layout(Display, Font, WrapWidth, Lines);
    CachedMeasure = &Measure;
    CachedWrap = WrapWidth;
    CachedFont = Font;
    CachedString = Display;
}

FVector2D UTextBlock::ComputeDesiredSize(float LayoutScale) const
{
    UpdateLines(GetEffectiveWrapWidth());
    FVector2D Size = Lines.Size;
    if (Text.IsEmpty()) Size = FVector2D(0.0, Lines.LineHeight);
    Size.Y *= LineHeightPercentage;
    Size.X = std::max<double>(Size.X, MinDesiredWidth);
    return Size + Margin.GetDesiredSize();
}

void UTextBlock::ArrangeChildren(const FGeometry& MyGeometry)
{
    const float Width = float(MyGeometry.GetLocalSize().X);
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
    UpdateLines(GetEffectiveWrapWidth());
    const FLinearColor Color = ColorAndOpacity.GetColor(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint();
    const FLinearColor Shadow = ShadowColorAndOpacity * InWidgetStyle.GetColorAndOpacityTint();
    const bool bShadow = ShadowColorAndOpacity.A > 0.f && (ShadowOffset.X != 0.0 || ShadowOffset.Y != 0.0);
    const ESlateDrawEffect Effects = bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
    const double Inner = AllottedGeometry.GetLocalSize().X - Margin.Left - Margin.Right;
    const double LineStep = Lines.LineHeight * LineHeightPercentage;
    for (int32 I = 0; I < Lines.Lines.Num(); ++I)
    {
        double X = Margin.Left;
        if (Justification == ETextJustify::Center) X += (Inner - Lines.LineWidths[I]) * 0.5;
        else if (Justification == ETextJustify::Right) X += Inner - Lines.LineWidths[I];
        const FVector2D Pos(X, Margin.Top + LineStep * I);
        const FVector2D Size(Lines.LineWidths[I], Lines.LineHeight);
        if (bShadow)
            FSlateDrawElement::MakeText(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(Pos + ShadowOffset, Size),
                                        Lines.Lines[I], Font, Effects, Shadow);
        FSlateDrawElement::MakeText(OutDrawElements, LayerId + (bShadow ? 1 : 0),
                                    AllottedGeometry.ToPaintGeometry(Pos, Size), Lines.Lines[I], Font, Effects, Color);
    }
    return LayerId + (bShadow ? 1 : 0);
}
