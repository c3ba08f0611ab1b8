#pragma once
// UOverlay: children stacked over one another, each placed in the whole area by its alignment.
#include "Engine/UI/PanelWidget.h"

class UOverlaySlot;

class UOverlay : public UPanelWidget
{
    KP_CLASS(UOverlay, UPanelWidget)

public:
    UOverlaySlot* AddChildToOverlay(UWidget* Content);

    bool StacksChildren() const override { return true; }

protected:
    UClass* GetSlotClass() const override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;
};
