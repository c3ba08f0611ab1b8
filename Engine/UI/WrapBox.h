#pragma once
// UWrapBox: children in lines that wrap at the box's width (or an explicit wrap size), with inner
// padding between them.
#include "Engine/UI/PanelWidget.h"

class UWrapBoxSlot;

class UWrapBox : public UPanelWidget
{
    KP_CLASS(UWrapBox, UPanelWidget)

public:
    FVector2D InnerSlotPadding = FVector2D(0, 0);
    float WrapSize = 500.f;
    bool bExplicitWrapSize = false;
    EOrientation Orientation = Orient_Horizontal;
    EHorizontalAlignment HorizontalAlignment = HAlign_Left;

    UWrapBoxSlot* AddChildToWrapBox(UWidget* Content);
    void SetInnerSlotPadding(FVector2D In) { InnerSlotPadding = In; }
    void SetWrapSize(float In) { WrapSize = In; }
    void SetExplicitWrapSize(bool bIn) { bExplicitWrapSize = bIn; }
    void SetHorizontalAlignment(EHorizontalAlignment In) { HorizontalAlignment = In; }

protected:
    UClass* GetSlotClass() const override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;

private:
    // Lays the children out in lines at Width; arranges them when Geometry is given.
    FVector2D Flow(double Width, const FGeometry* Geometry) const;
    // The width the last arrangement had (what an unset wrap size wraps at).
    double LastWidth = 0.0;

    struct FFlowItem
    {
        const UWrapBoxSlot* Slot;
        FVector2D Size;
    };
    // Kept from layout to layout (a box is laid out every frame): the shown children in order and
    // where each line of them ends. A flow begun while one is under way keeps lists of its own.
    mutable TArray<FFlowItem> FlowItems;
    mutable TArray<int32> FlowLineEnds;
    mutable bool bFlowing = false;
};
