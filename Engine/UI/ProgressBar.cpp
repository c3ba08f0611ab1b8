/*
 * Draws a background box and, one layer above, a fill box whose rectangle GetFillRect derives from
 * Percent and the fill type. Setters only store values; range limits are applied when the
 * rectangle is worked out, so GetPercent can return a number outside 0..1.
 */
#include "Engine/UI/ProgressBar.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UProgressBar)

UProgressBar::UProgressBar()
{
    // These are defaults only: SetWidgetStyle replaces the whole style, including how each image
    // is drawn.
    WidgetStyle.BackgroundImage.DrawAs = ESlateBrushDrawType::Box;
    WidgetStyle.FillImage.DrawAs = ESlateBrushDrawType::Box;
    WidgetStyle.MarqueeImage.DrawAs = ESlateBrushDrawType::Box;
}

void UProgressBar::GetFillRect(const FVector2D& Size, FVector2D& OutOffset, FVector2D& OutSize) const
{
    // A marquee ignores Percent and covers the full bar.
    const double P = std::clamp<double>(bIsMarquee ? 1.0 : Percent, 0.0, 1.0);
    // Start from the full bar; each case then changes only the axes it fills along.
    OutOffset = FVector2D(0, 0);
    OutSize = Size;
    switch (BarFillType)
    {
    case EProgressBarFillType::LeftToRight: OutSize.X = Size.X * P; break;
    case EProgressBarFillType::RightToLeft:
        OutSize.X = Size.X * P;
        // The far edge stays fixed: at 0.25 of a 200 wide bar the fill is 50 wide and starts at
        // 150.
        OutOffset.X = Size.X - OutSize.X;
        break;
    case EProgressBarFillType::TopToBottom: OutSize.Y = Size.Y * P; break;
    case EProgressBarFillType::BottomToTop:
        OutSize.Y = Size.Y * P;
        OutOffset.Y = Size.Y - OutSize.Y;
        break;
    case EProgressBarFillType::FillFromCenter:
        // Both axes shrink together, so a 200 by 20 bar at 0.5 gives 100 by 10 at offset (50, 5).
        OutSize = Size * P;
        OutOffset = (Size - OutSize) * 0.5;
        break;
    case EProgressBarFillType::FillFromCenterHorizontal:
        // Full height is kept here: the same bar at 0.5 gives 100 by 20 at offset (50, 0).
        OutSize.X = Size.X * P;
        OutOffset.X = (Size.X - OutSize.X) * 0.5;
        break;
    case EProgressBarFillType::FillFromCenterVertical:
        OutSize.Y = Size.Y * P;
        OutOffset.Y = (Size.Y - OutSize.Y) * 0.5;
        break;
    }
}

FVector2D UProgressBar::ComputeDesiredSize(float LayoutScale) const
{
    const FVector2D B = WidgetStyle.BackgroundImage.ImageSize, F = WidgetStyle.FillImage.ImageSize;
    // The larger extent is taken per axis: images of 100 by 8 and 60 by 12 ask for 100 by 12.
    return FVector2D(std::max(B.X, F.X), std::max(B.Y, F.Y));
}

int32 UProgressBar::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                            FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                            bool bParentEnabled)
{
    const ESlateDrawEffect Effects = bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
    const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &WidgetStyle.BackgroundImage,
                               Effects, WidgetStyle.BackgroundImage.TintColor.GetColor(InWidgetStyle) * Tint);
    FVector2D Offset, Size;
    GetFillRect(AllottedGeometry.GetLocalSize(), Offset, Size);
    // An empty fill is not drawn, yet the returned layer is the same, so the layer count does not
    // depend on Percent.
    if (Size.X > 0.0 && Size.Y > 0.0)
        FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(Offset, Size),
                                   bIsMarquee ? &WidgetStyle.MarqueeImage : &WidgetStyle.FillImage, Effects,
                                   WidgetStyle.FillImage.TintColor.GetColor(InWidgetStyle) * FillColorAndOpacity * Tint);
    return LayerId + 1;
}
