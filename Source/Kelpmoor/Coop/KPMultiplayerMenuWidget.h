#pragma once
// The entry screen of co-op play: the name the crew sees, hosting, joining, rejoining the last session,
// back to the solo career, and the build a host and its guests must share. While it is up the live
// session list stays fresh and the last join failure is shown once.
#include "Kelpmoor/Coop/KPCoopScreenBase.h"

class UEditableTextBox;
class USorvoMenuButton;
class UObject;

class UKPMultiplayerMenuWidget : public UKPCoopScreenBase
{
    KP_CLASS(UKPMultiplayerMenuWidget, UKPCoopScreenBase)

public:
    UEditableTextBox* NameBox = nullptr;
    USorvoMenuButton* ReconnectButton = nullptr;
    USorvoMenuButton* HostButton = nullptr;
    USorvoMenuButton* JoinButton = nullptr;
    USorvoMenuButton* SoloButton = nullptr;

    // SAVE: the cleaned name is kept and shown back.
    void SaveName();

protected:
    void NativeOnInitialized() override;
    // The status line holds the last join failure, taken when the screen was shown.
    bool bShowsFailure = false;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
};

// Called every frame by the main menu and the in-game menu with their Multiplayer button (nothing for
// none): keeps the live session list fresh and, while someone hosts a joinable session, pulses the button
// and says so on its label ("KPReducedMotion" on the command line, or ReducedMotion in [KPCoop] of the
// user settings, keeps it still). Each button's label is rewritten only when its own state changes.
void AnimateMultiplayerButton(USorvoMenuButton* Button, const UObject* WorldContext);
// The label state last written on this button: 0 no live session, 1 live (pulsing), 2 live, still.
int32 GetMultiplayerButtonState(const USorvoMenuButton* Button);
