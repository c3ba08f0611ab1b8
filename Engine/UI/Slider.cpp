/*
 * Turns pointer positions and key presses into a value within a range, and paints the bar and
 * thumb that show it. The mouse and key handlers pass their new value to CommitUserValue, which
 * clamps through SetValue and broadcasts a change. A drag runs from button down, through moves, to
 * the loss of mouse capture, with bDragging marking it. ValueAtPointer and OnPaint use the same
 * thumb size and inset, so the thumb's centre follows the pointer.
 */
#include "Engine/UI/Slider.h"

#include <algorithm>
#include <cmath>

KP_IMPLEMENT_CLASS(USlider)

USlider::USlider()
{
    WidgetStyle.NormalBarImage.DrawAs = ESlateBrushDrawType::Box;
    WidgetStyle.NormalThumbImage.ImageSize = FVector2D(16, 16);
    WidgetStyle.HoveredThumbImage.ImageSize = FVector2D(16, 16);
}

void USlider::SetValue(float InValue)
{
    // The limits are sorted first because std::clamp needs low <= high, and MinValue may be above
    // MaxValue.
    const float Lo = std::min(MinValue, MaxValue), Hi = std::max(MinValue, MaxValue);
    Value = std::clamp(InValue, Lo, Hi);
}

float USlider::GetNormalizedValue() const
{
    // Equal limits would divide by zero; 1 puts the thumb at the right or top end.
    if (MaxValue == MinValue) return 1.f;
    return (Value - MinValue) / (MaxValue - MinValue);
}

void USlider::CommitUserValue(float NewValue, bool bSnapToStep)
{
    // Steps count from MinValue, not from zero: with minimum 1 and step 2, 4.2 becomes 1 +
    // round(1.6) * 2 = 5. SetValue clamps afterwards, so the maximum stays reachable when it is
    // not a whole number of steps away.
    if (bSnapToStep && StepSize > 0.f) NewValue = MinValue + std::round((NewValue - MinValue) / StepSize) * StepSize;
    const float Old = Value;
    SetValue(NewValue);
    // Compared after clamping, so pushing against a limit announces nothing.
    if (Value != Old) OnValueChanged.Broadcast(Value);
}

float USlider::ValueAtPointer(const FGeometry& MyGeometry, const FVector2D& ScreenPosition) const
{
    const FVector2D Local = MyGeometry.AbsoluteToLocal(ScreenPosition);
    const FVector2D Size = MyGeometry.GetLocalSize();
    const FVector2D ThumbSize = WidgetStyle.NormalThumbImage.ImageSize;
    const double Thumb = Orientation == Orient_Horizontal ? ThumbSize.X : ThumbSize.Y;
    double Fraction = 0.0;
    // The thumb's centre travels the length less one thumb. With width 216 and thumb 16, a local X
    // of 58 gives (58 - 8) / 200 = 0.25. The vertical case is inverted because local Y grows
    // downwards while the maximum is at the top. An area no longer than the thumb gives MinValue.
    if (Orientation == Orient_Horizontal)
        Fraction = Size.X > Thumb ? (Local.X - Thumb * 0.5) / (Size.X - Thumb) : 0.0;
    else
        Fraction = Size.Y > Thumb ? 1.0 - (Local.Y - Thumb * 0.5) / (Size.Y - Thumb) : 0.0;
    Fraction = std::clamp(Fraction, 0.0, 1.0);
    return float(MinValue + Fraction * (MaxValue - MinValue));
}

FReply USlider::HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    if (Locked) return FReply::Unhandled();
    const FKey& K = InKeyEvent.GetKey();
    // Only the keys along the slider's own axis are taken; the others are returned unhandled.
    const bool bHorizontal = Orientation == Orient_Horizontal;
    const bool bUp = bHorizontal ? (K == EKeys::Right || K == EKeys::Gamepad_DPad_Right) : (K == EKeys::Up || K == EKeys::Gamepad_DPad_Up);
    const bool bDown = bHorizontal ? (K == EKeys::Left || K == EKeys::Gamepad_DPad_Left) : (K == EKeys::Down || K == EKeys::Gamepad_DPad_Down);
    if (!bUp && !bDown) return FReply::Unhandled();
    CommitUserValue(Value + (bUp ? StepSize : -StepSize), false);
    return FReply::Handled();
}

FReply USlider::HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (Locked || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
    bDragging = true;
    // Broadcast before the first commit, so listeners hear the drag begin before any value change
    // it causes.
    OnMouseCaptureBegin.Broadcast();
    CommitUserValue(ValueAtPointer(MyGeometry, MouseEvent.GetScreenSpacePosition()), MouseUsesStep);
    return FReply::Handled().CaptureMouse(this);
}

FReply USlider::HandleMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (!bDragging) return FReply::Unhandled();
    CommitUserValue(ValueAtPointer(MyGeometry, MouseEvent.GetScreenSpacePosition()), MouseUsesStep);
    return FReply::Handled();
}

FReply USlider::HandleMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (!bDragging) return FReply::Unhandled();
    // bDragging stays set here; HandleMouseCaptureLost clears it and fires OnMouseCaptureEnd, so a
    // drag has one ending however the capture goes.
    return FReply::Handled().ReleaseMouseCapture();
}

void USlider::HandleMouseCaptureLost()
{
    if (!bDragging) return;
    bDragging = false;
    OnMouseCaptureEnd.Broadcast();
}

FVector2D USlider::ComputeDesiredSize(float LayoutScale) const
{
    const FVector2D Thumb = WidgetStyle.NormalThumbImage.ImageSize;
    return Orientation == Orient_Horizontal ? FVector2D(Thumb.X * 4, Thumb.Y) : FVector2D(Thumb.X, Thumb.Y * 4);
}

int32 USlider::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       bool bParentEnabled)
{
    const ESlateDrawEffect Effects = bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    const FVector2D Thumb = WidgetStyle.NormalThumbImage.ImageSize;
    const double T = WidgetStyle.BarThickness;
    const double N = GetNormalizedValue();
    const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
    FVector2D BarPos, BarSize, ThumbPos;
    if (Orientation == Orient_Horizontal)
    {
        BarPos = FVector2D(Thumb.X * 0.5, (Size.Y - T) * 0.5);
        // The bar is inset by half a thumb at both ends. Width 216, thumb 16 and N 0.25 put the
        // thumb at 50 and its centre at 58, matching ValueAtPointer.
        BarSize = FVector2D(std::max(0.0, Size.X - Thumb.X), T);
        ThumbPos = FVector2D(BarSize.X * N, (Size.Y - Thumb.Y) * 0.5);
    }
    else
    {
        BarPos = FVector2D((Size.X - T) * 0.5, Thumb.Y * 0.5);
        BarSize = FVector2D(T, std::max(0.0, Size.Y - Thumb.Y));
        ThumbPos = FVector2D((Size.X - Thumb.X) * 0.5, BarSize.Y * (1.0 - N));
    }
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(BarPos, BarSize),
                               &WidgetStyle.NormalBarImage, Effects, SliderBarColor * Tint);
    // The hovered image is also drawn at the normal thumb's size, the one ValueAtPointer measures
    // with.
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(ThumbPos, Thumb),
                               IsHovered() ? &WidgetStyle.HoveredThumbImage : &WidgetStyle.NormalThumbImage, Effects,
                               SliderHandleColor * Tint);
    return LayerId + 1;
}
