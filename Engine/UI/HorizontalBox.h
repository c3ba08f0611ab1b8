#pragma once
// UHorizontalBox: children in a horizontal line; automatic children take their desired size and fill children
// share what is left by weight.
#include "Engine/UI/PanelWidget.h"
#include "Engine/UI/SlateLayout.h"

class UHorizontalBoxSlot;

class UHorizontalBox : public UPanelWidget
{
    KP_CLASS(UHorizontalBox, UPanelWidget)

public:
    UHorizontalBoxSlot* AddChildToHorizontalBox(UWidget* Content);

protected:
    UClass* GetSlotClass() const override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;

private:
    // The slots as a line, gathered again for each measure and arrangement into the same storage.
    mutable TArray<FSlateLayout::FLineChild> Line;
};
