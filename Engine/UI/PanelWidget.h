#pragma once
// UPanelWidget: a widget that holds children, each in a slot of the panel's slot class.
#include "Engine/UI/Widget.h"

class UPanelWidget : public UWidget
{
    KP_CLASS(UPanelWidget, UWidget)

public:
    // Adds Content at the end (taking it out of any panel it was in); nullptr when Content is null,
    // or when the panel takes one child and has it.
    UPanelSlot* AddChild(UWidget* Content);
    bool RemoveChild(UWidget* Content);
    bool RemoveChildAt(int32 Index);
    void ClearChildren();
    UWidget* GetChildAt(int32 Index) const;
    int32 GetChildrenCount() const { return Slots.Num(); }
    int32 GetChildIndex(const UWidget* Content) const;
    bool HasChild(UWidget* Content) const { return GetChildIndex(Content) != INDEX_NONE; }
    bool HasAnyChildren() const { return !Slots.IsEmpty(); }
    TArray<UWidget*> GetAllChildren() const;
    // Puts Content in the slot at Index (the slot keeps its settings); the old child leaves.
    bool ReplaceChildAt(int32 Index, UWidget* Content);
    bool ReplaceChild(UWidget* CurrentChild, UWidget* NewChild) { return ReplaceChildAt(GetChildIndex(CurrentChild), NewChild); }
    // Moves Content to the slot's place at Index (an insertion before the child there).
    UPanelSlot* InsertChildAt(int32 Index, UWidget* Content);
    bool CanHaveMultipleChildren() const { return bCanHaveMultipleChildren; }
    const TArray<UPanelSlot*>& GetSlots() const { return Slots; }

    int32 GetNumChildWidgets() const override { return Slots.Num(); }
    UWidget* GetChildWidgetAt(int32 Index) const override { return GetChildAt(Index); }

protected:
    virtual UClass* GetSlotClass() const;
    virtual void OnSlotAdded(UPanelSlot* InSlot) {}
    virtual void OnSlotRemoved(UPanelSlot* InSlot) {}
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;

    TArray<UPanelSlot*> Slots;
    bool bCanHaveMultipleChildren = true;

private:
    void ReleaseSlot(UPanelSlot* InSlot);
};
