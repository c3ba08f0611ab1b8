#pragma once
// UScrollBox: children in a line that scrolls when longer than the box; what lies outside is clipped.
// The wheel scrolls, and Page Up / Page Down scroll by the visible length. While the content is longer
// than the box (or always, when asked) a bar beside it shows where the view is; its thumb can be dragged
// and a click on its track pages towards the click.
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
    // The bar's width across the scroll axis (X of a vertical box, Y of a horizontal one) and its
    // minimum thumb length along it; the padding is kept clear around the bar.
    FVector2D ScrollbarThickness = FVector2D(8, 8);
    FMargin ScrollbarPadding = FMargin(2.f);
    // The wheel eases to where it points rather than jumping; so does scrolling a focused child into view.
    bool bAnimateWheelScrolling = false;
    bool bScrollWhenFocusChanges = false;
    // Whether a wheel step that cannot scroll any further is still taken (not passed to the parent).
    bool bConsumeMouseWheel = false;
    // Whether the box itself takes keyboard focus (for its Page Up / Page Down).
    bool bIsFocusable = true;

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
    void SetAlwaysShowScrollbar(bool In) { bAlwaysShowScrollbar = In; }
    void SetScrollbarThickness(const FVector2D& In) { ScrollbarThickness = In; }
    void SetScrollbarPadding(const FMargin& In) { ScrollbarPadding = In; }
    void SetAnimateWheelScrolling(bool In) { bAnimateWheelScrolling = In; }
    void SetScrollWhenFocusChanges(bool In) { bScrollWhenFocusChanges = In; }
    void SetConsumeMouseWheel(bool In) { bConsumeMouseWheel = In; }
    // Whether the bar was shown at the last layout, and its box and its thumb's, in this box's local space.
    bool IsScrollbarShown() const { return bBarShown; }
    FBox2D GetScrollbarTrackRect() const { return TrackRect; }
    FBox2D GetScrollbarThumbRect() const;
    // Where the view is heading (equal to the offset unless an eased scroll is on its way).
    float GetTargetScrollOffset() const { return bEasing ? TargetOffset : ScrollOffset; }
    // Extent of the content and of the visible part along the scroll axis, as last laid out.
    float GetContentLength() const { return ContentLength; }
    float GetViewLength() const { return ViewLength; }

    // A box whose children take the keyboard (a hand of cards, a list of buttons) is made unfocusable, so
    // that a click beside them does not move the focus off them onto the box.
    void SetIsFocusable(bool In) { bIsFocusable = In; }
    bool SupportsKeyboardFocus() const override { return bIsFocusable; }
    FReply HandleMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply HandleMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply HandleMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void HandleMouseCaptureLost() override { bDraggingThumb = false; }

    static constexpr float ScrollStepPerWheelNotch = 32.f;

protected:
    UClass* GetSlotClass() const override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;
    void TickWidget(const FGeometry& MyGeometry, float DeltaTime) override;
    bool TicksWhenPainted() const override { return true; }

private:
    float ScrollOffset = 0.f;
    // The offset the children were last arranged at (their geometries are relative to it).
    float ArrangedScrollOffset = 0.f;
    float ContentLength = 0.f;
    float ViewLength = 0.f;
    bool bLaidOut = false;
    // The bar, as last laid out.
    bool bBarShown = false;
    FBox2D TrackRect;
    // An eased scroll on its way to TargetOffset.
    bool bEasing = false;
    float TargetOffset = 0.f;
    // Dragging the thumb: the pointer's place along the axis and the offset when the drag began.
    bool bDraggingThumb = false;
    float DragStartPointer = 0.f;
    float DragStartOffset = 0.f;
    TWeakObjectPtr<UWidget> LastFocused;

    void ScrollTo(float Offset, bool bAnimate);
    float AxisOf(const FVector2D& V) const { return float(Orientation == Orient_Vertical ? V.Y : V.X); }
};
