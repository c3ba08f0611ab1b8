#pragma once
// UUniformGridPanel: children in cells that are all the same size (the largest child's, or the
// minimum slot size), with padding around each.
#include "Engine/UI/PanelWidget.h"

class UUniformGridSlot;

class UUniformGridPanel : public UPanelWidget
{
    KP_CLASS(UUniformGridPanel, UPanelWidget)

public:
    FMargin SlotPadding;
    float MinDesiredSlotWidth = 0.f;
    float MinDesiredSlotHeight = 0.f;

    UUniformGridSlot* AddChildToUniformGrid(UWidget* Content, int32 InRow = 0, int32 InColumn = 0);
    void SetSlotPadding(const FMargin& In) { SlotPadding = In; }
    void SetMinDesiredSlotWidth(float In) { MinDesiredSlotWidth = In; }
    void SetMinDesiredSlotHeight(float In) { MinDesiredSlotHeight = In; }

protected:
    UClass* GetSlotClass() const override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;

private:
    void CountCells(int32& OutColumns, int32& OutRows) const;
};
