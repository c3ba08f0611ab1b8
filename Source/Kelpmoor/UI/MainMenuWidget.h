#pragma once
// The game's first screen, filling the main-menu level: the title and the Play, Multiplayer, Options and
// Exit to Desktop buttons. It never pauses and the back keys leave it be.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class USorvoMenuButton;
class UVerticalBox;

class UMainMenuWidget : public USorvoActivatableWidget
{
    KP_CLASS(UMainMenuWidget, USorvoActivatableWidget)

public:
    UMainMenuWidget();

    USorvoMenuButton* PlayButton = nullptr;
    // The button the co-op code animates while live sessions exist.
    USorvoMenuButton* MultiplayerButton = nullptr;
    USorvoMenuButton* OptionsButton = nullptr;
    USorvoMenuButton* ExitButton = nullptr;

    void HandlePlayClicked();
    void HandleMultiplayerClicked();
    void HandleOptionsClicked();
    // Asks "Exit to desktop?"; confirming quits without saving.
    void HandleExitClicked();

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    // Up and down (arrows, d-pad, left stick) move the focus along the buttons.
    FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
    UWidget* NativeGetDesiredFocusTarget() const override;

private:
    UVerticalBox* ButtonColumn = nullptr;
};
