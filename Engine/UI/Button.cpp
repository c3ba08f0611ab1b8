/*
 * Turns mouse and key input into press, release and click events, and draws the brush that fits
 * the state. Both input paths share bPressed, changed only in Press and Release, which keeps
 * OnPressed and OnReleased paired. OnClicked follows OnReleased when a press ends in a click. The
 * same flag picks the brush and the padding, so layout and paint follow it too.
 */
#include "Engine/UI/Button.h"

#include "Engine/UI/ButtonSlot.h"
#include "Engine/UI/WidgetInput.h"

KP_IMPLEMENT_CLASS(UButton)

UButton::UButton()
{
    WidgetStyle.Normal.DrawAs = ESlateBrushDrawType::Box;
    WidgetStyle.Hovered.DrawAs = ESlateBrushDrawType::Box;
    WidgetStyle.Pressed.DrawAs = ESlateBrushDrawType::Box;
    WidgetStyle.Disabled.DrawAs = ESlateBrushDrawType::Box;
}

UClass* UButton::GetSlotClass() const
{
    return UButtonSlot::StaticClass();
}

const FSlateBrush& UButton::GetCurrentBrush() const
{
    // The order is the priority: disabled beats pressed, and pressed beats hovered. A button held
    // while the pointer is dragged off it still shows the pressed brush.
    if (!IsEnabledInHierarchy()) return WidgetStyle.Disabled;
    if (bPressed) return WidgetStyle.Pressed;
    if (IsHovered() || HasKeyboardFocus()) return WidgetStyle.Hovered; // focus looks hovered
    return WidgetStyle.Normal;
}

void UButton::SimulateClick()
{
    // Fires OnClicked alone; bPressed, OnPressed and OnReleased are left untouched.
    OnClicked.Broadcast();
}

bool UButton::IsAcceptKey(const FKey& Key)
{
    return Key == EKeys::Enter || Key == EKeys::SpaceBar || Key == EKeys::Gamepad_FaceButton_Bottom;
}

void UButton::Press()
{
    // A second accept key or mouse press during a hold changes nothing, so OnPressed fires once
    // per hold.
    if (bPressed) return;
    bPressed = true;
    OnPressed.Broadcast();
}

void UButton::Release()
{
    if (!bPressed) return;
    // Cleared before the broadcast, so listeners see IsPressed() as false and a nested Release
    // does nothing.
    bPressed = false;
    OnReleased.Broadcast();
}

FReply UButton::HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
    Press();
    // Capture brings the release here even when the pointer has left the button.
    return FReply::Handled().CaptureMouse(this);
}

FReply UButton::HandleMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    // Without a press that is still held, the release belongs to someone else and passes on.
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bPressed) return FReply::Unhandled();
    Release();
    // Only a release over the button clicks it.
    if (MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition())) OnClicked.Broadcast();
    return FReply::Handled().ReleaseMouseCapture();
}

FReply UButton::HandleKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    if (!IsAcceptKey(InKeyEvent.GetKey())) return FReply::Unhandled();
    // Auto-repeat is consumed but never presses, so a key still held after Release has run cannot
    // start a new press.
    if (!InKeyEvent.IsRepeat()) Press();
    return FReply::Handled();
}

FReply UButton::HandleKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    // If Enter and Space are both held, the first one let go clicks; the second finds bPressed
    // false and is unhandled.
    if (!IsAcceptKey(InKeyEvent.GetKey()) || !bPressed) return FReply::Unhandled();
    Release();
    OnClicked.Broadcast();
    return FReply::Handled();
}

void UButton::HandleMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (IsEnabledInHierarchy()) OnHovered.Broadcast();
}

void UButton::HandleMouseLeave(const FPointerEvent& MouseEvent)
{
    if (IsEnabledInHierarchy()) OnUnhovered.Broadcast();
}

void UButton::HandleMouseCaptureLost()
{
    // Losing capture ends the press without a click. After a normal mouse release bPressed is
    // already false, so OnReleased does not fire twice.
    Release();
}

FVector2D UButton::ComputeDesiredSize(float LayoutScale) const
{
    // The style's padding comes on top of the slot's. If the normal and pressed paddings have
    // equal totals, pressing shifts the child without resizing the button.
    const FMargin& Pad = bPressed ? WidgetStyle.PressedPadding : WidgetStyle.NormalPadding;
    return GetContentDesiredSizeWithPadding() + Pad.GetDesiredSize();
}

void UButton::ArrangeChildren(const FGeometry& MyGeometry)
{
    const FMargin& Pad = bPressed ? WidgetStyle.PressedPadding : WidgetStyle.NormalPadding;
    // Must use the same padding as ComputeDesiredSize. With a width of 100, left 3 and right 1,
    // the child's area starts at 3 and is 96 wide, which leaves 1 on the right.
    ArrangeContent(MyGeometry, Pad.GetTopLeft(), MyGeometry.GetLocalSize() - Pad.GetDesiredSize());
}

int32 UButton::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       bool bParentEnabled)
{
    // This refers to a member of WidgetStyle, not a local copy, so the pointer given to MakeBox
    // stays valid after the call returns.
    const FSlateBrush& Brush = GetCurrentBrush();
    const FLinearColor Tint = Brush.TintColor.GetColor(InWidgetStyle) * BackgroundColor * InWidgetStyle.GetColorAndOpacityTint();
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Brush,
                               bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect, Tint);
    FWidgetStyle Style = InWidgetStyle;
    Style.BlendColorAndOpacityTint(ColorAndOpacity);
    return PaintChildren(Args, MyCullingRect, OutDrawElements, LayerId + 1, Style, bParentEnabled);
}
