#pragma once
// UButton: one child on a brush that changes with the button's state (normal, hovered, pressed,
// disabled). A press and release of the left mouse button over it is a click; so are Enter, Space
// and the pad's bottom face button while it has focus.
#include "Engine/Core/Delegates.h"
#include "Engine/UI/ContentWidget.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonClickedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonPressedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonReleasedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnButtonHoverEvent);

class UButtonSlot;

class UButton : public UContentWidget
{
    KP_CLASS(UButton, UContentWidget)

public:
    UButton();

    FButtonStyle WidgetStyle;
    FLinearColor ColorAndOpacity = FLinearColor(1.f, 1.f, 1.f, 1.f);
    FLinearColor BackgroundColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    bool IsFocusable = true;

    FOnButtonClickedEvent OnClicked;
    FOnButtonPressedEvent OnPressed;
    FOnButtonReleasedEvent OnReleased;
    FOnButtonHoverEvent OnHovered;
    FOnButtonHoverEvent OnUnhovered;

    void SetStyle(const FButtonStyle& InStyle) { WidgetStyle = InStyle; }
    const FButtonStyle& GetStyle() const { return WidgetStyle; }
    void SetColorAndOpacity(const FLinearColor& InColor) { ColorAndOpacity = InColor; }
    void SetBackgroundColor(const FLinearColor& InColor) { BackgroundColor = InColor; }
    bool IsPressed() const { return bPressed; }
    void SetIsFocusable(bool bIn) { IsFocusable = bIn; }
    // The brush for the current state.
    const FSlateBrush& GetCurrentBrush() const;
    // As if clicked (the click delegates fire).
    void SimulateClick();

    bool SupportsKeyboardFocus() const override { return IsFocusable; }
    FReply HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply HandleMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply HandleKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    void HandleMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void HandleMouseLeave(const FPointerEvent& MouseEvent) override;
    void HandleMouseCaptureLost() override;

protected:
    UClass* GetSlotClass() const override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;

private:
    static bool IsAcceptKey(const FKey& Key);
    void Press();
    void Release();
    bool bPressed = false;
};
