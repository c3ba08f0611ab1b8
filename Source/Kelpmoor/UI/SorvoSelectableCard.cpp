/*
 * Draws a card from its selected, hovered and focused flags, and turns mouse, keyboard and pad
 * input into callbacks. Input does not select the card by itself: it calls OnCardClicked, and the
 * owner answers with SetSelected, which lets the owner keep one choice across a list. Changes of
 * state or colour go through UpdateVisuals, which does nothing until EnsureBuilt has made the two
 * borders.
 */
#include "Kelpmoor/UI/SorvoSelectableCard.h"

#include "Engine/Input/Keys.h"
#include "Engine/UI/Border.h"
#include "Kelpmoor/UI/UIHelpers.h"

KP_BEGIN_CLASS(USorvoSelectableCard)
KP_PROPERTY(Frame, Plain)
KP_PROPERTY(Fill, Plain)
KP_PROPERTY(AccentColor, Editable)
KP_PROPERTY(FillColor, Editable)
KP_END_CLASS()

USorvoSelectableCard::USorvoSelectableCard()
{
    // Without focus the card would get no key events and could not be reached by keyboard or pad.
    SetIsFocusable(true);
    SetVisibility(ESlateVisibility::Visible);
}

void USorvoSelectableCard::NativeOnInitialized()
{
    Super::NativeOnInitialized();
    EnsureBuilt();
}

void USorvoSelectableCard::EnsureBuilt()
{
    // Reached from both initialisation and SetBody, whichever comes first; an existing Frame makes
    // the later call do nothing.
    if (Frame || !WidgetTree)
        return;
    Frame = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("CardFrame")));
    Frame->SetPadding(FMargin(2.f));
    Fill = WidgetTree->ConstructWidget<UBorder>(UBorder::StaticClass(), FName(TEXT("CardFill")));
    Fill->SetPadding(FMargin(10.f, 8.f, 10.f, 8.f));
    Frame->SetContent(Fill);
    WidgetTree->RootWidget = Frame;
    // Applies colours and selection set before the borders existed, when UpdateVisuals returned
    // early.
    UpdateVisuals();
}

void USorvoSelectableCard::SetBody(UWidget* Body)
{
    // A screen may fill a card that has not been initialised yet, so the card is initialised here
    // to get the tree that EnsureBuilt needs.
    if (!WidgetTree)
        Initialize();
    EnsureBuilt();
    if (Fill)
        Fill->SetContent(Body);
}

void USorvoSelectableCard::SetAccentColor(const FLinearColor& Colour)
{
    AccentColor = Colour;
    UpdateVisuals();
}

void USorvoSelectableCard::SetFillColour(const FLinearColor& Colour)
{
    FillColor = Colour;
    UpdateVisuals();
}

void USorvoSelectableCard::SetClickable(bool bClickable)
{
    SetVisibility(bClickable ? ESlateVisibility::Visible : ESlateVisibility::SelfHitTestInvisible);
}

void USorvoSelectableCard::SetSelected(bool bInSelected)
{
    bSelected = bInSelected;
    UpdateVisuals();
}

void USorvoSelectableCard::UpdateVisuals()
{
    if (!Frame || !Fill)
        return;
    // Selection wins over hover and focus, so a selected card keeps its accent under the pointer.
    // Otherwise the white frame goes from 0.08 to 0.45 opacity.
    const FLinearColor FrameColor = bSelected                ? AccentColor
                                    : (bHovered || bFocused) ? FLinearColor(1.f, 1.f, 1.f, 0.45f)
                                                             : FLinearColor(1.f, 1.f, 1.f, 0.08f);
    // The fill's radius of 6 is the frame's 8 less its padding of 2, which keeps the rim even
    // around the corners.
    Frame->SetBrush(SorvoUI::MakeRoundedBrush(FrameColor, 8.f));
    Fill->SetBrush(SorvoUI::MakeRoundedBrush(FillColor, 6.f));
}

FReply USorvoSelectableCard::NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent)
{
    bFocused = true;
    UpdateVisuals();
    // Moving onto a card with the keyboard or pad selects it. The widget layer has no separate
    // "added to the focus path" event, so this one event does that job too: an already selected card
    // is not asked again, and a card that gains focus by navigation asks exactly once.
    if (InFocusEvent.GetCause() == EFocusCause::Navigation && OnCardClicked && !bSelected)
        OnCardClicked(this);
    return Super::NativeOnFocusReceived(InGeometry, InFocusEvent);
}

void USorvoSelectableCard::NativeOnFocusLost(const FFocusEvent& InFocusEvent)
{
    bFocused = false;
    UpdateVisuals();
    Super::NativeOnFocusLost(InFocusEvent);
}

void USorvoSelectableCard::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    Super::NativeOnMouseEnter(InGeometry, InMouseEvent);
    bHovered = true;
    UpdateVisuals();
    // Called after the flag and the frame are updated, so a listener sees the card's current
    // state.
    if (OnCardHoverChanged)
        OnCardHoverChanged(this, true);
}

void USorvoSelectableCard::NativeOnMouseLeave(const FPointerEvent& InMouseEvent)
{
    Super::NativeOnMouseLeave(InMouseEvent);
    bHovered = false;
    UpdateVisuals();
    if (OnCardHoverChanged)
        OnCardHoverChanged(this, false);
}

FReply USorvoSelectableCard::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    if (InMouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
        return Super::NativeOnMouseButtonDown(InGeometry, InMouseEvent);
    // Sent even when the card is already selected, unlike selection by navigation, so the owner
    // must accept a repeated request.
    if (OnCardClicked)
        OnCardClicked(this);
    // Selection is requested before activation, so the owner can act on the chosen card. No focus
    // is asked for on this path, where activation may already have closed the screen.
    if (bActivateOnClick && OnCardActivated)
    {
        OnCardActivated(this);
        return FReply::Handled();
    }
    // Focus by mouse: the click has already selected the card.
    return FReply::Handled().SetUserFocus(this);
}

FReply USorvoSelectableCard::NativeOnMouseButtonDoubleClick(const FGeometry& InGeometry,
                                                            const FPointerEvent& InMouseEvent)
{
    // The first press of the pair arrived as an ordinary button press and requested selection, so
    // just the confirmation is left to send.
    if (OnCardActivated)
    {
        OnCardActivated(this);
        return FReply::Handled();
    }
    return Super::NativeOnMouseButtonDoubleClick(InGeometry, InMouseEvent);
}

FReply USorvoSelectableCard::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    const FKey& Key = InKeyEvent.GetKey();
    // Repeats are passed on to the base, so holding the key confirms once. As with the mouse,
    // selection is requested before activation.
    if (!InKeyEvent.IsRepeat() &&
        (Key == EKeys::Enter || Key == EKeys::SpaceBar || Key == EKeys::Gamepad_FaceButton_Bottom))
    {
        if (OnCardClicked)
            OnCardClicked(this);
        if (OnCardActivated)
            OnCardActivated(this);
        return FReply::Handled();
    }
    return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}
