/*
 * Copies its slots into a plain line of children and leaves measuring and placing to FSlateLayout.
 */
#include "Engine/UI/HorizontalBox.h"

#include "Engine/UI/HorizontalBoxSlot.h"
#include "Engine/UI/SlateLayout.h"

KP_IMPLEMENT_CLASS(UHorizontalBox)

UClass* UHorizontalBox::GetSlotClass() const
{
    return UHorizontalBoxSlot::StaticClass();
}

UHorizontalBoxSlot* UHorizontalBox::AddChildToHorizontalBox(UWidget* Content)
{
    return Cast<UHorizontalBoxSlot>(AddChild(Content));
}

static void GatherLine(const TArray<UPanelSlot*>& Slots, TArray<FSlateLayout::FLineChild>& Out)
{
    Out.Reset();
    Out.Reserve(Slots.Num());
    for (UPanelSlot* S : Slots)
    {
        const UHorizontalBoxSlot* B = static_cast<const UHorizontalBoxSlot*>(S);
        // Slots without content are copied too, so Line matches Slots entry for entry.
        Out.Add({B->Content, B->Padding, B->Size, B->HorizontalAlignment, B->VerticalAlignment});
    }
}

FVector2D UHorizontalBox::ComputeDesiredSize(float LayoutScale) const
{
    GatherLine(Slots, Line);
    return FSlateLayout::LineDesiredSize(Line, Orient_Horizontal);
}

void UHorizontalBox::ArrangeChildren(const FGeometry& MyGeometry)
{
    // Line is gathered again because slots may have changed since the measure; it carries no state
    // between passes.
    GatherLine(Slots, Line);
    FSlateLayout::ArrangeLine(Line, Orient_Horizontal, MyGeometry, 0.0, false);
}
