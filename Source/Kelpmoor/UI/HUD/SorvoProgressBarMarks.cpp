/*
 * Draws the tick marks of a bar over its fill, once per paint and straight from the bar's current
 * geometry, so nothing has to be updated when the bar is resized. The owner's fill type picks the
 * axis, then each mark is painted as a dark box with a light one a layer above. The marks fade
 * with the alpha of the inherited widget style.
 */
#include "Kelpmoor/UI/HUD/SorvoProgressBarMarks.h"

#include "Engine/UI/SlateBrush.h"
#include "Kelpmoor/UI/HUD/SorvoProgressBar.h"

#include <cmath>

int32 SSorvoProgressBarMarks::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                      FSlateWindowElementList& OutDrawElements, int32 LayerId,
                                      const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
    const USorvoProgressBar* Bar = OwnerBar.Get();
    // The bar is held weakly; once it is gone nothing is drawn and the layer is handed back
    // unchanged.
    if (!Bar) return LayerId;
    const EProgressBarFillType::Type Fill = Bar->BarFillType;
    const bool bVertical = Fill == EProgressBarFillType::FillFromCenterVertical || Fill == EProgressBarFillType::TopToBottom ||
                           Fill == EProgressBarFillType::BottomToTop;
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    const double Length = bVertical ? Size.Y : Size.X;
    const double Thickness = bVertical ? Size.X : Size.Y;
    if (Length < 8.0 || Thickness < 1.0) return LayerId;

    // Static, so the address given to each draw element stays valid after this call returns.
    static const FSlateBrush White = MakeColorBrush(FLinearColor(1.f, 1.f, 1.f, 1.f));
    const float A = InWidgetStyle.GetColorAndOpacityTint().A;
    for (const double F : {0.25, 0.5, 0.75})
    {
        const double H = F == 0.5 ? 2.0 : 1.0;
        // Local Y grows downwards, so a vertical bar measures its fractions from the bottom.
        const double P = bVertical ? 1.0 - F : F;
        // Rounds the centre to a whole unit, then steps back half the line. On a 200 long bar the
        // middle mark has its centre at 100, its light line from 99 to 101 and its dark one from
        // 101 to 102.
        const double Pos = std::floor(P * Length + 0.5) - H / 2.0;
        const FVector2D DarkOffset = bVertical ? FVector2D(0.0, Pos + H) : FVector2D(Pos + H, 0.0);
        const FVector2D DarkSize = bVertical ? FVector2D(Thickness, 1.0) : FVector2D(1.0, Thickness);
        const FVector2D LightOffset = bVertical ? FVector2D(0.0, Pos) : FVector2D(Pos, 0.0);
        const FVector2D LightSize = bVertical ? FVector2D(Thickness, H) : FVector2D(H, Thickness);
        FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(DarkOffset, DarkSize), &White,
                                   ESlateDrawEffect::None, FLinearColor(0.f, 0.f, 0.f, 0.45f * A));
        FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(LightOffset, LightSize), &White,
                                   ESlateDrawEffect::None, FLinearColor(1.f, 1.f, 1.f, 0.7f * A));
    }
    return LayerId + 1;
}
