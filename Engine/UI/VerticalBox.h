#pragma once
// UVerticalBox: children in a vertical line; automatic children take their desired size and fill children
// share what is left by weight.
#include "Engine/UI/PanelWidget.h"
#include "Engine/UI/SlateLayout.h"

class UVerticalBoxSlot;

class UVerticalBox : public UPanelWidget
{
    KP_CLASS(UVerticalBox, UPanelWidget)

public:
    UVerticalBoxSlot* AddChildToVerticalBox(UWidget* Content);
    // A column of lines in a row shortens with them (a title over its subtitle).
    bool CanShrinkInRow() const override;

protected:
    UClass* GetSlotClass() const override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;

private:
    // The slots as a line, gathered again for each measure and arrangement into the same storage.
    mutable TArray<FSlateLayout::FLineChild> Line;
};
