#pragma once
// A selectable card for lists of choices: a frame that shows selection, hover and focus around a fill
// that the owning screen puts the card's content into.
#include "Engine/Core/Templates.h"
#include "Engine/UI/UserWidget.h"

class UBorder;

class USorvoSelectableCard : public UUserWidget
{
    KP_CLASS(USorvoSelectableCard, UUserWidget)

public:
    USorvoSelectableCard();

    UBorder* Frame = nullptr;
    UBorder* Fill = nullptr;
    // Selection request.
    TFunction<void(USorvoSelectableCard*)> OnCardClicked;
    TFunction<void(USorvoSelectableCard*, bool)> OnCardHoverChanged;
    // Confirm request (double click, Enter).
    TFunction<void(USorvoSelectableCard*)> OnCardActivated;
    // The frame's colour while selected.
    FLinearColor AccentColor = FLinearColor(1.f, 0.78f, 0.25f, 1.f);
    FLinearColor FillColor = FLinearColor(0.08f, 0.085f, 0.1f, 0.95f);
    bool bSelected = false;
    bool bHovered = false;
    bool bFocused = false;
    // A left click also activates.
    bool bActivateOnClick = false;

    void EnsureBuilt();
    // Puts Body into the card's fill (building the card first when needed); nothing without a fill.
    void SetBody(UWidget* Body);
    void SetSelected(bool bInSelected);
    void SetAccentColor(const FLinearColor& Colour);
    void SetFillColour(const FLinearColor& Colour);
    // Visible and hit-testable when true; visible but not hit-testable itself when false (its children
    // still take the pointer).
    void SetClickable(bool bClickable);
    void UpdateVisuals();

protected:
    void NativeOnInitialized() override;
    FReply NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent) override;
    void NativeOnFocusLost(const FFocusEvent& InFocusEvent) override;
    void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
    void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;
    FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
    FReply NativeOnMouseButtonDoubleClick(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
    FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
};
