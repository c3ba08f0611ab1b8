/*
 * Keeps a slider's range, value and look as public fields, with input handlers that change the
 * value and a paint method that shows it. User input goes through CommitUserValue, which calls
 * SetValue and then fires OnValueChanged, while code calling SetValue gets the same clamping
 * without the event.
 */
#pragma once
// USlider: a value between a minimum and a maximum, dragged with the mouse or stepped with the arrow
// keys (or the pad's d-pad) while focused. Only user changes fire OnValueChanged.
#include "Engine/Core/Delegates.h"
#include "Engine/UI/Widget.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnFloatValueChangedEvent, float, Value);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnMouseCaptureBeginEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnMouseCaptureEndEvent);

class USlider : public UWidget
{
    KP_CLASS(USlider, UWidget)

public:
    USlider();

    // Kept between the limits by the setters; writing this field or the limits directly skips the
    // clamp.
    float Value = 0.f;
    float MinValue = 0.f;
    float MaxValue = 1.f;
    // Arrow keys move by this amount whatever MouseUsesStep says. Zero or less turns snapping off
    // for the mouse.
    float StepSize = 0.01f;
    bool MouseUsesStep = false;
    bool IsFocusable = true;
    bool Locked = false;
    EOrientation Orientation = Orient_Horizontal;
    FSliderStyle WidgetStyle;
    FLinearColor SliderBarColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    FLinearColor SliderHandleColor = FLinearColor(1.f, 1.f, 1.f, 1.f);

    FOnFloatValueChangedEvent OnValueChanged;
    FOnMouseCaptureBeginEvent OnMouseCaptureBegin;
    FOnMouseCaptureEndEvent OnMouseCaptureEnd;

    float GetValue() const { return Value; }
    void SetValue(float InValue);
    float GetNormalizedValue() const;
    // Clamps the current value again under the new limit, silently: with a maximum of 10, raising
    // the minimum from 0 to 5 moves a value of 3 to 5 without firing OnValueChanged.
    void SetMinValue(float In) { MinValue = In; SetValue(Value); }
    void SetMaxValue(float In) { MaxValue = In; SetValue(Value); }
    void SetStepSize(float In) { StepSize = In; }
    void SetLocked(bool bIn) { Locked = bIn; }
    void SetOrientation(EOrientation In) { Orientation = In; }

    bool SupportsKeyboardFocus() const override { return IsFocusable; }
    FReply HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply HandleMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply HandleMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void HandleMouseCaptureLost() override;

protected:
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;

private:
    // A user change: clamped, stepped where asked, announced if it changed.
    void CommitUserValue(float NewValue, bool bSnapToStep);
    float ValueAtPointer(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const;
    // Set by the left button press and cleared when capture is lost; moves and button releases are
    // ignored while it is false.
    bool bDragging = false;
};
