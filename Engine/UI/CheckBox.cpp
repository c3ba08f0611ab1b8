/*
 * Runs a box with three states and an optional child to its right. A left click or the release of
 * an accept key goes through Toggle, which changes the state and tells listeners. CurrentImage
 * picks the brush from the state and hover, and measuring, arranging and painting all call it, so
 * the room kept for the box matches what is drawn.
 */
#include "Engine/UI/CheckBox.h"

#include "Engine/UI/AlignedSlot.h"
#include "Engine/UI/SlateBrush.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UCheckBox)

UCheckBox::UCheckBox()
{
    // Its state shows: an empty outlined box when off, a filled one when on, a grey one when undetermined;
    // the pointer over it brightens either.
    auto Look = [](FSlateBrush& B, const FLinearColor& Fill, const FLinearColor& Outline) {
        B = MakeColorBrush(Fill, ESlateBrushDrawType::RoundedBox);
        B.OutlineSettings = FSlateBrushOutlineSettings(FVector4(3, 3, 3, 3), FSlateColor(Outline), 1.5f);
        // ImageSize is also the width kept free for the box in layout. It is the same for each
        // look, so hovering or toggling does not move the child.
        B.ImageSize = FVector2D(16, 16);
    };
    Look(WidgetStyle.UncheckedImage, FLinearColor(0.06f, 0.06f, 0.07f, 0.9f), FLinearColor(1.f, 1.f, 1.f, 0.55f));
    Look(WidgetStyle.UncheckedHoveredImage, FLinearColor(0.12f, 0.12f, 0.13f, 0.9f), FLinearColor(1.f, 1.f, 1.f, 0.9f));
    Look(WidgetStyle.CheckedImage, FLinearColor(1.f, 0.72f, 0.2f, 1.f), FLinearColor(1.f, 0.86f, 0.45f, 1.f));
    Look(WidgetStyle.CheckedHoveredImage, FLinearColor(1.f, 0.82f, 0.36f, 1.f), FLinearColor(1.f, 0.95f, 0.7f, 1.f));
    Look(WidgetStyle.UndeterminedImage, FLinearColor(0.45f, 0.45f, 0.45f, 1.f), FLinearColor(1.f, 1.f, 1.f, 0.55f));
}

void UCheckBox::Toggle()
{
    // Undetermined is not checked, so it toggles to Checked. Toggling never leads back to
    // Undetermined.
    CheckedState = IsChecked() ? ECheckBoxState::Unchecked : ECheckBoxState::Checked;
    // The state is stored first, so a listener that asks the box sees the value it was passed.
    OnCheckStateChanged.Broadcast(IsChecked());
}

FReply UCheckBox::HandleMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton) return FReply::Unhandled();
    bPressed = true;
    // Capture lets the box see the release even outside its bounds, where it ends the press
    // without toggling.
    return FReply::Handled().CaptureMouse(this);
}

FReply UCheckBox::HandleMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bPressed) return FReply::Unhandled();
    // Cleared before Toggle, so listeners already see IsPressed() as false.
    bPressed = false;
    if (MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition())) Toggle();
    return FReply::Handled().ReleaseMouseCapture();
}

FReply UCheckBox::HandleKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& K = InKeyEvent.GetKey();
    if (K != EKeys::Enter && K != EKeys::SpaceBar && K != EKeys::Gamepad_FaceButton_Bottom) return FReply::Unhandled();
    // Keys act on release and do not touch bPressed, so IsPressed() reports mouse presses only.
    Toggle();
    return FReply::Handled();
}

const FSlateBrush& UCheckBox::CurrentImage() const
{
    const bool bHover = IsHovered();
    switch (CheckedState)
    {
    case ECheckBoxState::Checked: return bHover ? WidgetStyle.CheckedHoveredImage : WidgetStyle.CheckedImage;
    // This state has a single look, with or without hover.
    case ECheckBoxState::Undetermined: return WidgetStyle.UndeterminedImage;
    default: return bHover ? WidgetStyle.UncheckedHoveredImage : WidgetStyle.UncheckedImage;
    }
}

FVector2D UCheckBox::ComputeDesiredSize(float LayoutScale) const
{
    const FVector2D Box = CurrentImage().ImageSize;
    const FVector2D Content = GetContentDesiredSizeWithPadding();
    // Widths add up because the child sits beside the box, while the height is the taller of the
    // two: a 16 by 16 box with 60 by 20 content gives 76 by 20.
    return FVector2D(Box.X + Content.X, std::max(Box.Y, Content.Y));
}

void UCheckBox::ArrangeChildren(const FGeometry& MyGeometry)
{
    const double BoxWidth = CurrentImage().ImageSize.X;
    // The child starts right after the box and gets the remaining width: 100 wide with a 16 wide
    // box leaves 84, at the full height.
    ArrangeContent(MyGeometry, FVector2D(BoxWidth, 0), MyGeometry.GetLocalSize() - FVector2D(BoxWidth, 0));
}

int32 UCheckBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                         FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                         bool bParentEnabled)
{
    const FSlateBrush& Image = CurrentImage();
    // Centres the box vertically: 20 high with a 16 high image gives 2. If the widget is shorter
    // than the image, Y is negative and the box sticks out equally above and below.
    const double Y = (AllottedGeometry.GetLocalSize().Y - Image.ImageSize.Y) * 0.5;
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(FVector2D(0, Y), Image.ImageSize),
                               &Image, bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect,
                               Image.TintColor.GetColor(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint());
    // The child inherits the incoming style unchanged; the image's tint colours the box only.
    return PaintChildren(Args, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle, bParentEnabled);
}
