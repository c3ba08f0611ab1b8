#pragma once
// URadialSlider: a value from 0 to 1 set by the angle of the pointer around the widget's centre,
// between a start and an end angle (degrees clockwise from straight down).
#include "Engine/UI/Slider.h"

class URadialSlider : public UWidget
{
    KP_CLASS(URadialSlider, UWidget)

public:
    float Value = 0.f;
    float SliderHandleStartAngle = 60.f;
    float SliderHandleEndAngle = 300.f;
    float StepSize = 0.01f;
    bool Locked = false;
    bool IsFocusable = true;
    FSlateBrush HandleBrush;
    FLinearColor SliderBarColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    FOnFloatValueChangedEvent OnValueChanged;

    float GetValue() const { return Value; }
    void SetValue(float InValue);
    void SetSliderHandleStartAngle(float In) { SliderHandleStartAngle = In; }
    void SetSliderHandleEndAngle(float In) { SliderHandleEndAngle = In; }
    void SetStepSize(float In) { StepSize = In; }
    // The handle's angle for a value, and the value for an angle (clamped to the range).
    float GetAngleForValue(float InValue) const;
    float GetValueForAngle(float AngleDegrees) const;

    bool SupportsKeyboardFocus() const override { return IsFocusable; }
    FReply HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
    FReply HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply HandleMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply HandleMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    void HandleMouseCaptureLost() override { bDragging = false; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScale) const override { return FVector2D(64, 64); }
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;

private:
    void CommitUserValue(float NewValue);
    float ValueAtPointer(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const;
    bool bDragging = false;
};
