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
    FLinearColor SelectedColor = FLinearColor(1.f, 0.78f, 0.25f, 1.f);
    FLinearColor FillColor = FLinearColor(0.08f, 0.085f, 0.1f, 0.95f);
    bool bSelected = false;
    bool bHovered = false;
    bool bFocused = false;
    // A left click also activates.
    bool bActivateOnClick = false;

    void EnsureBuilt();
    // Puts Content into the card's fill (building the card first when needed).
    void SetContent(UWidget* Content);
    void SetSelected(bool bInSelected);
    void SetSelectedColour(const FLinearColor& Colour);
    void SetFillColour(const FLinearColor& Colour);
    // Visible and hit-testable when true; visible but not hit-testable when false.
    void SetInteractive(bool bInteractive);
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
