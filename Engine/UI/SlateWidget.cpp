/*
 * Sizes and paints a stack of widgets that share one area. ComputeDesiredSize takes the largest
 * width and height among the slots, and OnPaint hands each drawn slot the same geometry, passing
 * the highest layer so far from one to the next.
 */
#include "Engine/UI/SlateWidget.h"

#include <algorithm>

FVector2D SOverlay::ComputeDesiredSize(float LayoutScale) const
{
    FVector2D Size(0, 0);
    for (const TSharedPtr<SWidget>& Slot : Slots)
    {
        // Hidden slots still count here although OnPaint skips them, so hiding one keeps its
        // space. Slots wanting 100x20 and 40x50 give 100x50.
        if (!Slot || Slot->GetVisibility() == ESlateVisibility::Collapsed) continue;
        const FVector2D D = Slot->ComputeDesiredSize(LayoutScale);
        Size = FVector2D(std::max(Size.X, D.X), std::max(Size.Y, D.Y));
    }
    return Size;
}

int32 SOverlay::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                        FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                        bool bParentEnabled) const
{
    // Returned unchanged as LayerId when no slot paints.
    int32 MaxLayer = LayerId;
    for (const TSharedPtr<SWidget>& Slot : Slots)
    {
        if (!Slot) continue;
        const ESlateVisibility V = Slot->GetVisibility();
        if (V == ESlateVisibility::Collapsed || V == ESlateVisibility::Hidden) continue;
        // Each slot starts above everything the slots before it drew.
        MaxLayer = Slot->OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, MaxLayer + (Slot == Slots[0] ? 0 : 1),
                                 InWidgetStyle, bParentEnabled);
    }
    return MaxLayer;
}
