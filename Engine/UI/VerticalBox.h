#pragma once
// UVerticalBox: children in a vertical line; automatic children take their desired size and fill children
// share what is left by weight.
#include "Engine/UI/PanelWidget.h"

class UVerticalBoxSlot;

class UVerticalBox : public UPanelWidget
{
    KP_CLASS(UVerticalBox, UPanelWidget)

public:
    UVerticalBoxSlot* AddChildToVerticalBox(UWidget* Content);

protected:
    UClass* GetSlotClass() const override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;
};
