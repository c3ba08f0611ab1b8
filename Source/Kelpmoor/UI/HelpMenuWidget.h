#pragma once
// "HOW TO PLAY": a scrollable list of seven illustrated help cards. Opens after the new-game intro and on
// the help key; pauses a standalone game while open and closes on almost any key, a click beside the
// panel or its button (never in the first moments after opening, so a held key does not shut it).
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UBorder;
class UScrollBox;
class USorvoMenuButton;
class UWidget;

class UHelpMenuWidget : public USorvoActivatableWidget
{
    KP_CLASS(UHelpMenuWidget, USorvoActivatableWidget)

public:
    UHelpMenuWidget();

    UScrollBox* Scroll = nullptr;
    // The framed panel; a click outside it closes the screen.
    UBorder* Panel = nullptr;
    USorvoMenuButton* CloseButton = nullptr;
    // Closing is refused until this long after activation.
    float IgnoreInputSeconds = 0.35f;
    // One arrow key or wheel notch, in layout units.
    float ScrollStep = 90.f;

    // Pops the screen unless a close is already under way, it is inactive, a modal is open or it has only
    // just opened.
    void CloseHelp();
    // Moves the card list by Delta, kept between the top and the end.
    void ScrollBy(float Delta);
    // The distance of Page Up / Page Down: most of the visible list, at least one step.
    float GetPageStep() const;
    bool IsClosing() const { return bClosing; }
    bool HasPausedGame() const { return bPausedGame; }

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    UWidget* NativeGetDesiredFocusTarget() const override;
    FReply NativeOnPreviewKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
    FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
    FReply NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;

private:
    bool IsModalOpen() const;

    double OpenTime = 0.0;
    bool bClosing = false;
    bool bPausedGame = false;
};
