/*
 * Turns mouse and key input into press, release and click, and draws the look that matches the
 * resulting state. Both input paths meet in Press, Release and Click: a press sets the flag, a
 * release clears it, and a click follows only if the release counts. Selection changes inside
 * Click, before the click events go out. Brush, text style, padding and minimum size are read from
 * the style class's default object on demand, so a changed state or style needs no copying here.
 */
#include "Engine/UI/CommonButtonBase.h"

#include "Engine/UI/CommonButtonStyle.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UCommonButtonBase)

UCommonButtonBase::UCommonButtonBase()
{
    Visibility = ESlateVisibility::Visible;
    bIsFocusable = true;
}

const UCommonButtonStyle* UCommonButtonBase::GetStyle() const
{
    // Null for a missing or unrelated class; callers then draw no brush and use no padding.
    return Style && Style->IsChildOf(UCommonButtonStyle::StaticClass()) ? Style->GetDefaultObject<UCommonButtonStyle>() : nullptr;
}

void UCommonButtonBase::SetIsSelectable(bool bIn)
{
    bSelectable = bIn;
    // Must deselect without click feedback, since nobody clicked. SetIsSelected lets this through
    // because it bars only selecting on an unselectable button.
    if (!bSelectable && bSelected) SetIsSelected(false, false);
}

void UCommonButtonBase::SetIsSelected(bool bInSelected, bool bGiveClickFeedback)
{
    if (!bSelectable && bInSelected) return;
    // Setting the same value again fires nothing, so listeners hear real changes only.
    if (bSelected == bInSelected) return;
    bSelected = bInSelected;
    if (bSelected) NativeOnSelected(true);
    else NativeOnDeselected(true);
    OnIsSelectedChanged.Broadcast(this, bSelected);
    if (bGiveClickFeedback)
    {
        NativeOnClicked();
        ClickedEvent.Broadcast();
        OnButtonBaseClicked.Broadcast(this);
    }
}

bool UCommonButtonBase::IsHighlighted() const
{
    // Keyboard and gamepad focus shows as the mouse's hover does.
    return IsHovered() || HasKeyboardFocus();
}

const FSlateBrush* UCommonButtonBase::GetCurrentBrush() const
{
    const UCommonButtonStyle* S = GetStyle();
    return S ? &S->GetBrush(bSelected, IsHighlighted(), bPressed, IsInteractionEnabled() && IsEnabledInHierarchy()) : nullptr;
}

UClass* UCommonButtonBase::GetCurrentTextStyleClass() const
{
    const UCommonButtonStyle* S = GetStyle();
    return S ? S->GetTextStyle(bSelected, IsHighlighted(), IsInteractionEnabled() && IsEnabledInHierarchy()) : nullptr;
}

void UCommonButtonBase::Press()
{
    if (bPressed) return;
    bPressed = true;
    NativeOnPressed();
    PressedEvent.Broadcast();
}

void UCommonButtonBase::Release()
{
    if (!bPressed) return;
    // Cleared before the events, so a second Release, such as one from lost capture, does nothing.
    bPressed = false;
    NativeOnReleased();
    ReleasedEvent.Broadcast();
}

void UCommonButtonBase::Click()
{
    // A selected button that can neither toggle nor be used while selected swallows the click,
    // though its press and release events have already fired.
    if (bSelected && !bToggleable && !bInteractableWhenSelected) return;
    if (bSelectable)
    {
        // A click selects; a toggleable button's second click deselects.
        if (!bSelected) SetIsSelected(true, false);
        else if (bToggleable) SetIsSelected(false, false);
    }
    // The selection calls above pass false for click feedback; with true, these three would run
    // twice for one click.
    NativeOnClicked();
    ClickedEvent.Broadcast();
    OnButtonBaseClicked.Broadcast(this);
}

FReply UCommonButtonBase::HandleMouseButtonDown(const FGeometry& G, const FPointerEvent& E)
{
    if (E.GetEffectingButton() != EKeys::LeftMouseButton || !IsInteractionEnabled()) return FReply::Unhandled();
    Press();
    // Capturing the mouse brings the button-up here even if the pointer has left the button by
    // then.
    return FReply::Handled().CaptureMouse(this);
}

FReply UCommonButtonBase::HandleMouseButtonUp(const FGeometry& G, const FPointerEvent& E)
{
    if (E.GetEffectingButton() != EKeys::LeftMouseButton || !bPressed) return FReply::Unhandled();
    Release();
    // Letting go outside the button releases it without a click, which lets the user back out.
    if (G.IsUnderLocation(E.GetScreenSpacePosition())) Click();
    return FReply::Handled().ReleaseMouseCapture();
}

static bool IsAccept(const FKey& K)
{
    return K == EKeys::Enter || K == EKeys::SpaceBar || K == EKeys::Gamepad_FaceButton_Bottom;
}

FReply UCommonButtonBase::HandleKeyDown(const FGeometry& G, const FKeyEvent& E)
{
    if (!IsAccept(E.GetKey()) || !IsInteractionEnabled()) return NativeOnKeyDown(G, E);
    // Key repeats are consumed but do not press again, so holding Enter gives one press and, on
    // key up, one click.
    if (!E.IsRepeat()) Press();
    return FReply::Handled();
}

FReply UCommonButtonBase::HandleKeyUp(const FGeometry& G, const FKeyEvent& E)
{
    // A key up without a press here, for instance when focus arrived with the key already held,
    // goes to the subclass hook and does not click.
    if (!IsAccept(E.GetKey()) || !bPressed) return NativeOnKeyUp(G, E);
    Release();
    Click();
    return FReply::Handled();
}

void UCommonButtonBase::HandleMouseEnter(const FGeometry& G, const FPointerEvent& E)
{
    NativeOnMouseEnter(G, E);
    if (!IsInteractionEnabled()) return;
    NativeOnHovered();
    HoveredEvent.Broadcast();
}

void UCommonButtonBase::HandleMouseLeave(const FPointerEvent& E)
{
    NativeOnMouseLeave(E);
    if (!IsInteractionEnabled()) return;
    NativeOnUnhovered();
    UnhoveredEvent.Broadcast();
}

void UCommonButtonBase::HandleMouseCaptureLost()
{
    // Losing capture ends the press without a click.
    Release();
}

FMargin UCommonButtonBase::GetPadding() const
{
    const UCommonButtonStyle* S = GetStyle();
    if (!S) return FMargin();
    const FMargin& P = S->ButtonPadding;
    const FMargin& C = S->CustomPadding;
    return FMargin(P.Left + C.Left, P.Top + C.Top, P.Right + C.Right, P.Bottom + C.Bottom);
}

FVector2D UCommonButtonBase::ComputeDesiredSize(float LayoutScale) const
{
    const UCommonButtonStyle* S = GetStyle();
    FVector2D Size = Super::ComputeDesiredSize(LayoutScale) + GetPadding().GetDesiredSize();
    // The larger minimum of button and style applies, and padding counts towards it: content 80
    // wide with 10 of padding on each side is 100, and a style minimum of 120 raises it to 120.
    Size.X = std::max<double>(Size.X, std::max(MinWidth, S ? S->MinWidth : 0));
    Size.Y = std::max<double>(Size.Y, std::max(MinHeight, S ? S->MinHeight : 0));
    return Size;
}

void UCommonButtonBase::ArrangeChildren(const FGeometry& MyGeometry)
{
    const FMargin P = GetPadding();
    // The content gets what the padding leaves: 120 wide with 10 on each side gives it 100,
    // starting at 10.
    if (UWidget* Root = GetRootWidget())
        Root->ArrangeWidget(MyGeometry.MakeChild(P.GetTopLeft(), MyGeometry.GetLocalSize() - P.GetDesiredSize()));
}

int32 UCommonButtonBase::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                                 FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                                 bool bParentEnabled)
{
    if (const FSlateBrush* Brush = GetCurrentBrush())
    {
        FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Brush,
                                   bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect,
                                   Brush->TintColor.GetColor(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint());
        // The content moves up a layer so that it draws over the brush; without a brush it keeps
        // the given layer.
        ++LayerId;
    }
    return Super::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}
