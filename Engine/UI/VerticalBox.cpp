/*
 * Turns the slots into a line of children and hands it to the shared line layout, once to measure
 * and again to arrange. Gathering afresh each time picks up slot changes made in between.
 */
#include "Engine/UI/VerticalBox.h"

#include "Engine/UI/VerticalBoxSlot.h"
#include "Engine/UI/SlateLayout.h"

KP_IMPLEMENT_CLASS(UVerticalBox)

UClass* UVerticalBox::GetSlotClass() const
{
    return UVerticalBoxSlot::StaticClass();
}

UVerticalBoxSlot* UVerticalBox::AddChildToVerticalBox(UWidget* Content)
{
    return Cast<UVerticalBoxSlot>(AddChild(Content));
}

// The cast holds because GetSlotClass names UVerticalBoxSlot as this panel's slot type. Entries
// keep slot order, and content is not tested for null here.
static void GatherLine(const TArray<UPanelSlot*>& Slots, TArray<FSlateLayout::FLineChild>& Out)
{
    Out.Reset();
    Out.Reserve(Slots.Num());
    for (UPanelSlot* S : Slots)
    {
        const UVerticalBoxSlot* B = static_cast<const UVerticalBoxSlot*>(S);
        Out.Add({B->Content, B->Padding, B->Size, B->HorizontalAlignment, B->VerticalAlignment});
    }
}

FVector2D UVerticalBox::ComputeDesiredSize(float LayoutScale) const
{
    GatherLine(Slots, Line);
    return FSlateLayout::LineDesiredSize(Line, Orient_Vertical);
}

void UVerticalBox::ArrangeChildren(const FGeometry& MyGeometry)
{
    GatherLine(Slots, Line);
    FSlateLayout::ArrangeLine(Line, Orient_Vertical, MyGeometry, 0.0, false);
}

bool UVerticalBox::CanShrinkInRow() const
{
    // One child able to shrink is enough; an empty box answers false.
    for (int32 I = 0; I < GetChildrenCount(); ++I)
        if (const UWidget* Child = GetChildAt(I))
            if (Child->CanShrinkInRow()) return true;
    return false;
}
