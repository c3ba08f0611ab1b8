#pragma once
// The game's one yes/no question: a dimmed screen with a centred message and "Confirm" / "Cancel".
// Whoever asks pushes it on the modal stack, hands it the question and the action, and forgets it;
// the modal closes itself either way.
#include "Engine/Core/Delegates.h"
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UCommonTextBlock;
class USorvoMenuButton;

// Run on confirmation; may be bound weakly to an object (a dead object makes Confirm only close).
DECLARE_DELEGATE(FConfirmModalAction);

class UConfirmModalWidget : public USorvoActivatableWidget
{
    KP_CLASS(UConfirmModalWidget, USorvoActivatableWidget)

public:
    UCommonTextBlock* MessageText = nullptr;
    USorvoMenuButton* ConfirmButton = nullptr;
    USorvoMenuButton* CancelButton = nullptr;
    FConfirmModalAction OnConfirm;

    // Takes the action over and shows the question.
    void Configure(const FText& Message, FConfirmModalAction Action);

    // Runs the action (when bound), then closes the top modal.
    void HandleConfirmClicked();
    // Closes the top modal only.
    void HandleCancelClicked();

protected:
    void NativeOnInitialized() override;
    void NativeOnDeactivated() override;
    FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
    // Cancel takes the focus, so a stray accept press never confirms.
    UWidget* NativeGetDesiredFocusTarget() const override;

private:
    void ClosePopup();
};
