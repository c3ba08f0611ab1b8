#pragma once
// The pause menu of the driving game: resume, save with the last-save line, co-op, options, the premium
// shop, the bug report, and leaving to the main menu or the desktop (both save first). In a co-op world
// the crew screen and leaving the session take the place of the solo-career entries.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UCommonTextBlock;
class USorvoMenuButton;
class UVerticalBox;

class UInGameMenuWidget : public USorvoActivatableWidget
{
    KP_CLASS(UInGameMenuWidget, USorvoActivatableWidget)

public:
    UInGameMenuWidget();

    // Solo layout only; none in co-op.
    USorvoMenuButton* MultiplayerButton = nullptr;
    // Not built by this screen; stays empty.
    UCommonTextBlock* DebugStatusText = nullptr;
    UCommonTextBlock* SaveStatusText = nullptr;
    // True while this menu opened another screen on top of itself.
    bool bOpeningSubScreen = false;

    void HandleResumeClicked();
    void HandleCrewClicked();
    void HandleSaveClicked();
    void HandleMultiplayerClicked();
    void HandleOptionsClicked();
    void HandleShopClicked();
    void HandleBugReportClicked();
    void HandleLeaveSessionClicked();
    // "Leave session", from this menu or the crew screen: asks first, as Quit does (a host with others in its
    // crew is told it ends the session for them), then leaves.
    static void AskToLeaveSession(const UObject* From);
    void HandleReturnToMainMenuClicked();
    void HandleQuitClicked();

    // "Game saved 14:05  (autosaves every 2 minutes)", or the autosave sentence before the first save.
    void RefreshSaveStatus();
    // Pushes a screen over this menu, keeping the game paused; false (flag cleared) when it did not open.
    bool PushSubScreen(UClass* ScreenClass);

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
    USorvoMenuButton* ResumeButton = nullptr;
};
