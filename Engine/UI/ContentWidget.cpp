/*
 * Swaps, measures and places a panel's single child. Measuring and arranging read the same slot
 * padding, so the room asked for matches the room later taken.
 */
#include "Engine/UI/ContentWidget.h"

#include "Engine/UI/AlignedSlot.h"
#include "Engine/UI/SlateLayout.h"

KP_IMPLEMENT_CLASS(UContentWidget)

UPanelSlot* UContentWidget::SetContent(UWidget* Content)
{
    ClearChildren();
    return AddChild(Content);
}

FVector2D UContentWidget::GetContentDesiredSizeWithPadding() const
{
    UWidget* Child = GetContent();
    // A collapsed child asks for nothing, not even its padding.
    if (!Child || Child->GetVisibility() == ESlateVisibility::Collapsed) return FVector2D(0, 0);
    const UAlignedSlot* A = Cast<UAlignedSlot>(GetContentSlot());
    return Child->GetDesiredSize() + (A ? A->Padding.GetDesiredSize() : FVector2D(0, 0));
}

void UContentWidget::ArrangeContent(const FGeometry& MyGeometry, const FVector2D& AreaOffset, const FVector2D& Area) const
{
    UWidget* Child = GetContent();
    if (!Child) return;
    const UAlignedSlot* A = Cast<UAlignedSlot>(GetContentSlot());
    FVector2D Offset, Size;
    // Without an aligned slot the child fills Area with no padding.
    FSlateLayout::AlignChild(Area, Child->GetDesiredSize(), A ? A->Padding : FMargin(),
                             A ? A->HorizontalAlignment : HAlign_Fill, A ? A->VerticalAlignment : VAlign_Fill, Offset, Size);
    // AlignChild's offset is relative to Area, hence the added AreaOffset.
    Child->ArrangeWidget(MyGeometry.MakeChild(AreaOffset + Offset, Size));
}
