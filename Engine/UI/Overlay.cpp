/*
 * Measures as large as its largest child and aligns each child separately within the whole area.
 */
#include "Engine/UI/Overlay.h"

#include "Engine/UI/OverlaySlot.h"
#include "Engine/UI/SlateLayout.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UOverlay)

UClass* UOverlay::GetSlotClass() const
{
    return UOverlaySlot::StaticClass();
}

UOverlaySlot* UOverlay::AddChildToOverlay(UWidget* Content)
{
    return Cast<UOverlaySlot>(AddChild(Content));
}

FVector2D UOverlay::ComputeDesiredSize(float LayoutScale) const
{
    FVector2D Size(0, 0);
    for (UPanelSlot* S : Slots)
    {
        // Only padding and alignment are needed, so the slot is read through its base class
        // UAlignedSlot.
        const UAlignedSlot* A = static_cast<const UAlignedSlot*>(S);
        if (!A->Content || A->Content->GetVisibility() == ESlateVisibility::Collapsed) continue;
        const FVector2D D = A->Content->GetDesiredSize() + A->Padding.GetDesiredSize();
        // The axes are compared separately, so children of 100 by 20 and 40 by 60 give 100 by 60.
        Size = FVector2D(std::max(Size.X, D.X), std::max(Size.Y, D.Y));
    }
    return Size;
}

void UOverlay::ArrangeChildren(const FGeometry& MyGeometry)
{
    for (UPanelSlot* S : Slots)
    {
        const UAlignedSlot* A = static_cast<const UAlignedSlot*>(S);
        if (!A->Content) continue;
        FVector2D Offset, Size;
        // Each child gets the full local size as its cell, so no child's place depends on
        // another's.
        FSlateLayout::AlignChild(MyGeometry.GetLocalSize(), A->Content->GetDesiredSize(), A->Padding,
                                 A->HorizontalAlignment, A->VerticalAlignment, Offset, Size);
        A->Content->ArrangeWidget(MyGeometry.MakeChild(Offset, Size));
    }
}
