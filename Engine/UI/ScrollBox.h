#pragma once
// UScrollBox: children in a line that scrolls when longer than the box; what lies outside is clipped.
// The wheel scrolls, and Page Up / Page Down scroll by the visible length.
#include "Engine/UI/PanelWidget.h"

namespace EDescendantScrollDestination
{
enum Type : uint8
{
    IntoView,
    TopOrLeft,
    Center,
    BottomOrRight
};
}

class UScrollBoxSlot;

class UScrollBox : public UPanelWidget
{
    KP_CLASS(UScrollBox, UPanelWidget)

public:
    UScrollBox();

    EOrientation Orientation = Orient_Vertical;
    // Layout units per wheel step.
    float WheelScrollMultiplier = 1.f;
    bool bAllowOverscroll = false;
    bool bAlwaysShowScrollbar = false;

    UScrollBoxSlot* AddChildToScrollBox(UWidget* Content);
    void SetOrientation(EOrientation In) { Orientation = In; }
    EOrientation GetOrientation() const { return Orientation; }
    // Kept between 0 and the offset of the end (once laid out).
    void SetScrollOffset(float NewScrollOffset);
    float GetScrollOffset() const { return ScrollOffset; }
    float GetScrollOffsetOfEnd() const;
    float GetViewOffsetFraction() const;
    void ScrollToStart() { SetScrollOffset(0.f); }
    void ScrollToEnd() { SetScrollOffset(GetScrollOffsetOfEnd()); }
    // Scrolls so that a descendant (as last laid out) shows.
    void ScrollWidgetIntoView(UWidget* WidgetToFind, bool bAnimateScroll = true,
                              EDescendantScrollDestination::Type ScrollDestination = EDescendantScrollDestination::IntoView,
                              float Padding = 0.f);
    void SetWheelScrollMultiplier(float In) { WheelScrollMultiplier = In; }
    // Extent of the content and of the visible part along the scroll axis, as last laid out.
    float GetContentLength() const { return ContentLength; }
    float GetViewLength() const { return ViewLength; }

    bool SupportsKeyboardFocus() const override { return true; }
    FReply HandleMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;

    static constexpr float ScrollStepPerWheelNotch = 32.f;

protected:
    UClass* GetSlotClass() const override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;

private:
    float ScrollOffset = 0.f;
    // The offset the children were last arranged at (their geometries are relative to it).
    float ArrangedScrollOffset = 0.f;
    float ContentLength = 0.f;
    float ViewLength = 0.f;
    bool bLaidOut = false;
};
