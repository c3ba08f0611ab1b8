#pragma once
// UCanvasPanel: children placed by anchors and offsets, painted (and hit) in z-order.
#include "Engine/UI/PanelWidget.h"

class UCanvasPanelSlot;

class UCanvasPanel : public UPanelWidget
{
    KP_CLASS(UCanvasPanel, UPanelWidget)

public:
    UCanvasPanelSlot* AddChildToCanvas(UWidget* Content);

    // Children in paint order (by z-order, then by when they were added).
    int32 GetNumChildWidgets() const override { return Slots.Num(); }
    UWidget* GetChildWidgetAt(int32 Index) const override;

    bool StacksChildren() const override { return true; }

protected:
    UClass* GetSlotClass() const override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;

private:
    void SortedSlots(TArray<UCanvasPanelSlot*>& Out) const;

    // The paint order as last sorted, and the slots and z-orders it was sorted from: while they stand,
    // a child is looked up without sorting again.
    mutable TArray<UCanvasPanelSlot*> PaintOrder;
    mutable TArray<UPanelSlot*> PaintOrderSlots;
    mutable TArray<int32> PaintOrderZ;
};
