#include "Engine/UI/CheckBox.h"

#include "Engine/UI/AlignedSlot.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UCheckBox)

UCheckBox::UCheckBox()
{
    for (FSlateBrush* B : {&WidgetStyle.UncheckedImage, &WidgetStyle.UncheckedHoveredImage, &WidgetStyle.CheckedImage,
                           &WidgetStyle.CheckedHoveredImage, &WidgetStyle.UndeterminedImage})
        B->ImageSize = FVector2D(16, 16);
}

void UCheckBox::Toggle()
{
    CheckedState = IsChecked() ? ECheckBoxState::Unchecked : ECheckBoxState::Checked;
    OnCheckStateChanged.Broadcast(IsChecked());
}

FReply UCheckBox::HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
    bPressed = true;
    return FReply::Handled().CaptureMouse(this);
}

FReply UCheckBox::HandleMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bPressed) return FReply::Unhandled();
    bPressed = false;
    if (MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition())) Toggle();
    return FReply::Handled().ReleaseMouseCapture();
}

FReply UCheckBox::HandleKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& K = InKeyEvent.GetKey();
    if (K != EKeys::Enter && K != EKeys::SpaceBar && K != EKeys::Gamepad_FaceButton_Bottom) return FReply::Unhandled();
    Toggle();
    return FReply::Handled();
}

const FSlateBrush& UCheckBox::CurrentImage() const
{
    const bool bHover = IsHovered();
    switch (CheckedState)
    {
    case ECheckBoxState::Checked: return bHover ? WidgetStyle.CheckedHoveredImage : WidgetStyle.CheckedImage;
    case ECheckBoxState::Undetermined: return WidgetStyle.UndeterminedImage;
    default: return bHover ? WidgetStyle.UncheckedHoveredImage : WidgetStyle.UncheckedImage;
    }
}

FVector2D UCheckBox::ComputeDesiredSize(float LayoutScale) const
{
    const FVector2D Box = CurrentImage().ImageSize;
    const FVector2D Content = GetContentDesiredSizeWithPadding();
    return FVector2D(Box.X + Content.X, std::max(Box.Y, Content.Y));
}

void UCheckBox::ArrangeChildren(const FGeometry& MyGeometry)
{
    const double BoxWidth = CurrentImage().ImageSize.X;
    ArrangeContent(MyGeometry, FVector2D(BoxWidth, 0), MyGeometry.GetLocalSize() - FVector2D(BoxWidth, 0));
}

int32 UCheckBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                         FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                         bool bParentEnabled)
{
    const FSlateBrush& Image = CurrentImage();
    const double Y = (AllottedGeometry.GetLocalSize().Y - Image.ImageSize.Y) * 0.5;
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(0, Y), Image.ImageSize),
                               &Image, bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect,
                               Image.TintColor.GetColor(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint());
    return PaintChildren(Args, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle, bParentEnabled);
}
