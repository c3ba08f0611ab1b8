/*
 * Keeps the ordered slot list of a panel and the two-way links between each slot and its child.
 * Adding inserts a new slot, while replacing puts another child in an existing one. Removal by
 * pointer and clearing both end in RemoveChildAt, which detaches the slot through ReleaseSlot.
 * Children joining or leaving a live panel are told so, and a leaving one also gives up its input
 * state.
 */
#include "Engine/UI/PanelWidget.h"

#include "Engine/UI/PanelSlot.h"
#include "Engine/UI/WidgetInput.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UPanelWidget)

UClass* UPanelWidget::GetSlotClass() const
{
    return UPanelSlot::StaticClass();
}

UPanelSlot* UPanelWidget::AddChild(UWidget* Content)
{
    return InsertChildAt(Slots.Num(), Content);
}

// A refusal happens before anything is touched, so Content then keeps its old parent.
UPanelSlot* UPanelWidget::InsertChildAt(int32 Index, UWidget* Content)
{
    if (!Content || Content == this) return nullptr;
    if (!bCanHaveMultipleChildren && !Slots.IsEmpty()) return nullptr;
    Content->RemoveFromParent();
    // A user widget in the viewport that joins a panel leaves the viewport first.
    if (Content->IsAddedToViewport()) Content->RemoveFromParent();

    UPanelSlot* NewSlot = NewObject<UPanelSlot>(this, GetSlotClass());
    NewSlot->Parent = this;
    NewSlot->Content = Content;
    Content->Slot = NewSlot;
    // Clamped only after Content has left its old place: re-adding a child of this panel with
    // Index 3 finds two slots left, so it goes in at 2, the end.
    Slots.Insert(NewSlot, std::clamp(Index, 0, Slots.Num()));
    OnSlotAdded(NewSlot);
    if (IsLive()) Content->NotifyLiveChanged(true);
    return NewSlot;
}

bool UPanelWidget::RemoveChild(UWidget* Content)
{
    return RemoveChildAt(GetChildIndex(Content));
}

bool UPanelWidget::RemoveChildAt(int32 Index)
{
    if (!Slots.IsValidIndex(Index)) return false;
    UPanelSlot* Old = Slots[Index];
    const bool bWasLive = IsLive();
    Slots.RemoveAt(Index);
    // ReleaseSlot clears the links but leaves Old->Content set, which the lines below still need.
    ReleaseSlot(Old);
    if (bWasLive && Old->Content)
    {
        Old->Content->NotifyLiveChanged(false);
        // A child taken off the screen keeps neither focus nor the pointer.
        FWidgetInput::Get().OnWidgetLeftViewport(Old->Content);
    }
    return true;
}

void UPanelWidget::ReleaseSlot(UPanelSlot* InSlot)
{
    OnSlotRemoved(InSlot);
    // The child may already point at another slot; that link must survive.
    if (InSlot->Content && InSlot->Content->Slot == InSlot) InSlot->Content->Slot = nullptr;
    InSlot->Parent = nullptr;
    InSlot->MarkAsGarbage();
}

// Going from the back shifts no remaining slot, and each child gets the full removal steps.
void UPanelWidget::ClearChildren()
{
    while (!Slots.IsEmpty()) RemoveChildAt(Slots.Num() - 1);
}

UWidget* UPanelWidget::GetChildAt(int32 Index) const
{
    return Slots.IsValidIndex(Index) ? Slots[Index]->Content : nullptr;
}

int32 UPanelWidget::GetChildIndex(const UWidget* Content) const
{
    // A null Content must not match a slot whose Content is null.
    if (!Content) return INDEX_NONE;
    for (int32 I = 0; I < Slots.Num(); ++I)
        if (Slots[I]->Content == Content) return I;
    return INDEX_NONE;
}

TArray<UWidget*> UPanelWidget::GetAllChildren() const
{
    TArray<UWidget*> Out;
    for (UPanelSlot* S : Slots) Out.Add(S->Content);
    return Out;
}

bool UPanelWidget::ReplaceChildAt(int32 Index, UWidget* Content)
{
    if (!Slots.IsValidIndex(Index) || !Content) return false;
    // Taken before Content leaves its parent: if Content sits earlier in this panel, the indexes
    // shift but S still names the wanted slot.
    UPanelSlot* S = Slots[Index];
    if (S->Content == Content) return true;
    Content->RemoveFromParent();
    const bool bLive = IsLive();
    UWidget* Old = S->Content;
    if (Old)
    {
        Old->Slot = nullptr;
        if (bLive)
        {
            Old->NotifyLiveChanged(false);
            FWidgetInput::Get().OnWidgetLeftViewport(Old);
        }
    }
    S->Content = Content;
    Content->Slot = S;
    if (bLive) Content->NotifyLiveChanged(true);
    return true;
}

int32 UPanelWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                            FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                            bool bParentEnabled)
{
    return PaintChildren(Args, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}
