#pragma once
// UContentWidget: a panel of one child (borders, buttons, size and scale boxes).
#include "Engine/UI/PanelWidget.h"

class UContentWidget : public UPanelWidget
{
    KP_CLASS(UContentWidget, UPanelWidget)

public:
    UContentWidget() { bCanHaveMultipleChildren = false; }

    // Replaces the child (the old one leaves).
    UPanelSlot* SetContent(UWidget* Content);
    UWidget* GetContent() const { return GetChildAt(0); }
    UPanelSlot* GetContentSlot() const { return Slots.IsEmpty() ? nullptr : Slots[0]; }

protected:
    // The child's desired size plus its slot's padding (nothing when there is no shown child).
    FVector2D GetContentDesiredSizeWithPadding() const;
    // Places the child in Area (local to MyGeometry, at AreaOffset) by its slot's padding and alignment.
    void ArrangeContent(const FGeometry& MyGeometry, const FVector2D& AreaOffset, const FVector2D& Area) const;
};
