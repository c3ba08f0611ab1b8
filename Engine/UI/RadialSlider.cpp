/*
 * Turns pointer positions and key steps into a value from 0 to 1 and draws it as a handle on an
 * arc. Pointer input goes through ValueAtPointer to an angle and then a value, while painting goes
 * the other way through GetAngleForValue, so both must keep the same angle convention. User
 * changes pass through CommitUserValue, which notifies listeners; SetValue alone does not.
 */
#include "Engine/UI/RadialSlider.h"

#include <algorithm>
#include <cmath>

KP_IMPLEMENT_CLASS(URadialSlider)

void URadialSlider::SetValue(float InValue)
{
    Value = std::clamp(InValue, 0.f, 1.f);
}

float URadialSlider::GetAngleForValue(float InValue) const
{
    // With the default angles 60 and 300, a value of 0.25 gives 60 + 0.25 * 240 = 120 degrees.
    return SliderHandleStartAngle + std::clamp(InValue, 0.f, 1.f) * (SliderHandleEndAngle - SliderHandleStartAngle);
}

float URadialSlider::GetValueForAngle(float Angle) const
{
    const float Range = SliderHandleEndAngle - SliderHandleStartAngle;
    // Equal start and end angles leave no range to divide by.
    if (Range == 0.f) return 0.f;
    // Angles in the gap snap to an end: with the defaults, 30 gives 0 and 350 gives 1. A start
    // angle above the end angle also works, as both differences change sign.
    return std::clamp((Angle - SliderHandleStartAngle) / Range, 0.f, 1.f);
}

float URadialSlider::ValueAtPointer(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const
{
    const FVector2D D = MyGeometry.AbsoluteToLocal(ScreenPosition) - MyGeometry.GetLocalSize() * 0.5;
    // Zero points straight down and grows clockwise on screen (y down).
    double Angle = std::atan2(-D.X, D.Y) * 180.0 / M_PI;
    // atan2 gives -180..180, but the handle angles run past 180. A pointer straight right of the
    // centre gives -90, which becomes 270 and, with the defaults, the value 0.875.
    if (Angle < 0.0) Angle += 360.0;
    return GetValueForAngle(float(Angle));
}

void URadialSlider::CommitUserValue(float NewValue)
{
    const float Old = Value;
    SetValue(NewValue);
    // Compared after clamping, so a step up at 1 raises no event.
    if (Old != Value) OnValueChanged.Broadcast(Value);
}

// A step key counts as handled even when the value is already at its end.
FReply URadialSlider::HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    if (Locked) return FReply::Unhandled();
    const FKey& K = InKeyEvent.GetKey();
    if (K == EKeys::Right || K == EKeys::Up || K == EKeys::Gamepad_DPad_Right) CommitUserValue(Value + StepSize);
    else if (K == EKeys::Left || K == EKeys::Down || K == EKeys::Gamepad_DPad_Left) CommitUserValue(Value - StepSize);
    else return FReply::Unhandled();
    return FReply::Handled();
}

FReply URadialSlider::HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (Locked || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
    bDragging = true;
    CommitUserValue(ValueAtPointer(MyGeometry, MouseEvent.GetScreenSpacePosition()));
    // Capture keeps the moves coming here when the pointer leaves the widget during a drag.
    return FReply::Handled().CaptureMouse(this);
}

FReply URadialSlider::HandleMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (!bDragging) return FReply::Unhandled();
    CommitUserValue(ValueAtPointer(MyGeometry, MouseEvent.GetScreenSpacePosition()));
    return FReply::Handled();
}

FReply URadialSlider::HandleMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (!bDragging) return FReply::Unhandled();
    // bDragging is not reset here; HandleMouseCaptureLost does that.
    return FReply::Handled().ReleaseMouseCapture();
}

int32 URadialSlider::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                             FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                             bool bParentEnabled)
{
    // The arc as a polyline, then the handle at the value's angle.
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    const FVector2D Centre = Size * 0.5;
    const double Radius = std::min(Size.X, Size.Y) * 0.4;
    // Inverse of the angle in ValueAtPointer: 0 lies below the centre and 90 to its left.
    auto At = [&](double Degrees) {
        const double R = Degrees * M_PI / 180.0;
        return Centre + FVector2D(-std::sin(R), std::cos(R)) * Radius;
    };
    TArray<FVector2D> Arc;
    // 25 points make 24 segments, 10 degrees each with the default angles.
    for (int32 I = 0; I <= 24; ++I) Arc.Add(At(SliderHandleStartAngle + (SliderHandleEndAngle - SliderHandleStartAngle) * I / 24.0));
    const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
    FSlateDrawElement::MakeLines(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Arc, ESlateDrawEffect::None,
                                 SliderBarColor * Tint, true, 2.f);
    // Half the image size is taken off so that the handle's middle, not its corner, sits on the
    // arc.
    const FVector2D Handle = At(GetAngleForValue(Value)) - HandleBrush.ImageSize * 0.5;
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(Handle, HandleBrush.ImageSize),
                               &HandleBrush, ESlateDrawEffect::None, HandleBrush.TintColor.GetColor(InWidgetStyle) * Tint);
    return LayerId + 1;
}
