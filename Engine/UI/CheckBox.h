/*
 * Declares the check box's state, style and change event. User input reaches the private Toggle,
 * which broadcasts, while the public setters write CheckedState silently, so code can sync the box
 * to a value without triggering its own listeners. The layout and paint overrides read the state
 * afresh, so a setter needs no further call to change the look.
 */
#pragma once
// UCheckBox: a box that toggles between checked and unchecked when clicked (or on Enter/Space/the
// pad's bottom button while focused), with an optional child shown beside it.
#include "Engine/Core/Delegates.h"
#include "Engine/UI/ContentWidget.h"

// Carries only a bool, which is enough because a toggle always ends in Checked or Unchecked.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnCheckBoxComponentStateChanged, bool, bIsChecked);

class UCheckBox : public UContentWidget
{
    KP_CLASS(UCheckBox, UContentWidget)

public:
    UCheckBox();

    ECheckBoxState CheckedState = ECheckBoxState::Unchecked;
    FCheckBoxStyle WidgetStyle;
    bool IsFocusable = true;
    FOnCheckBoxComponentStateChanged OnCheckStateChanged;

    // Undetermined counts as false here; use GetCheckedState to tell it from Unchecked.
    bool IsChecked() const { return CheckedState == ECheckBoxState::Checked; }
    // Programmatic changes do not fire OnCheckStateChanged.
    void SetIsChecked(bool bInIsChecked) { CheckedState = bInIsChecked ? ECheckBoxState::Checked : ECheckBoxState::Unchecked; }
    // Accepts Undetermined, which SetIsChecked cannot express.
    void SetCheckedState(ECheckBoxState InState) { CheckedState = InState; }
    ECheckBoxState GetCheckedState() const { return CheckedState; }
    bool IsPressed() const { return bPressed; }

    bool SupportsKeyboardFocus() const override { return IsFocusable; }
    FReply HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply HandleMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply HandleKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    // Drops the press without toggling, so a later button release is left unhandled.
    void HandleMouseCaptureLost() override { bPressed = false; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;

private:
    void Toggle();
    const FSlateBrush& CurrentImage() const;
    // True from a left button press until its release or the loss of capture.
    bool bPressed = false;
};
