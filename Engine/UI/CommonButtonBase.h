#pragma once
// UCommonButtonBase: a user widget that behaves as a button: hover, press and click by mouse or by
// the accept keys while focused, drawn with a common button style, optionally selectable (a click
// selects it; a toggleable one deselects on a second click).
#include "Engine/Core/Delegates.h"
#include "Engine/UI/UserWidget.h"

class UCommonButtonBase;
DECLARE_MULTICAST_DELEGATE(FCommonButtonEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FCommonButtonBaseClicked, UCommonButtonBase*, Button);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FCommonSelectedStateChangedBase, UCommonButtonBase*, Button, bool, Selected);

class UCommonButtonBase : public UUserWidget
{
    KP_CLASS(UCommonButtonBase, UUserWidget)

public:
    UCommonButtonBase();

    // A UCommonButtonStyle subclass.
    UClass* Style = nullptr;
    bool bSelectable = false;
    bool bToggleable = false;
    bool bInteractableWhenSelected = false;
    int32 MinWidth = 0;
    int32 MinHeight = 0;

    FCommonButtonEvent& OnClicked() { return ClickedEvent; }
    FCommonButtonEvent& OnHovered() { return HoveredEvent; }
    FCommonButtonEvent& OnUnhovered() { return UnhoveredEvent; }
    FCommonButtonEvent& OnPressed() { return PressedEvent; }
    FCommonButtonEvent& OnReleased() { return ReleasedEvent; }
    FCommonButtonBaseClicked OnButtonBaseClicked;
    FCommonSelectedStateChangedBase OnIsSelectedChanged;

    void SetStyle(UClass* InStyle) { Style = InStyle; }
    const class UCommonButtonStyle* GetStyle() const;
    void SetIsSelectable(bool bIn);
    void SetIsToggleable(bool bIn) { bToggleable = bIn; }
    void SetIsInteractableWhenSelected(bool bIn) { bInteractableWhenSelected = bIn; }
    // bGiveClickFeedback: also counts as a click (OnClicked fires).
    void SetIsSelected(bool bInSelected, bool bGiveClickFeedback = true);
    bool GetSelected() const { return bSelected; }
    void ClearSelection() { SetIsSelected(false, false); }
    void SetIsInteractionEnabled(bool bIn) { bInteractionEnabled = bIn; }
    bool IsInteractionEnabled() const { return bInteractionEnabled && GetIsEnabled(); }
    bool IsPressed() const { return bPressed; }
    // The style's brush for the current state (nullptr without a style).
    // Hovered by the mouse or holding keyboard/gamepad focus: both show the hovered look.
    bool IsHighlighted() const;
    const FSlateBrush* GetCurrentBrush() const;
    // The text style class the current state asks for.
    UClass* GetCurrentTextStyleClass() const;

    bool SupportsKeyboardFocus() const override { return bIsFocusable; }
    FReply HandleMouseButtonDown(const FGeometry& G, const FPointerEvent& E) override;
    FReply HandleMouseButtonUp(const FGeometry& G, const FPointerEvent& E) override;
    FReply HandleKeyDown(const FGeometry& G, const FKeyEvent& E) override;
    FReply HandleKeyUp(const FGeometry& G, const FKeyEvent& E) override;
    void HandleMouseEnter(const FGeometry& G, const FPointerEvent& E) override;
    void HandleMouseLeave(const FPointerEvent& E) override;
    void HandleMouseCaptureLost() override;

protected:
    virtual void NativeOnClicked() {}
    virtual void NativeOnPressed() {}
    virtual void NativeOnReleased() {}
    virtual void NativeOnHovered() {}
    virtual void NativeOnUnhovered() {}
    virtual void NativeOnSelected(bool bBroadcast) {}
    virtual void NativeOnDeselected(bool bBroadcast) {}
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;
    // The style's padding plus the custom padding.
    FMargin GetPadding() const;

private:
    void Press();
    void Release();
    void Click();
    FCommonButtonEvent ClickedEvent, HoveredEvent, UnhoveredEvent, PressedEvent, ReleasedEvent;
    bool bSelected = false;
    bool bPressed = false;
    bool bInteractionEnabled = true;
};
