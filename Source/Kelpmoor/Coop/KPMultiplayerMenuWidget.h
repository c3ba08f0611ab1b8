#pragma once
// The multiplayer screen: hosting, joining and the live session list.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class USorvoMenuButton;
class UObject;

class UKPMultiplayerMenuWidget : public USorvoActivatableWidget
{
    KP_CLASS(UKPMultiplayerMenuWidget, USorvoActivatableWidget)
};

// Called every frame by the main menu and the in-game menu with their Multiplayer button (nothing for
// none): keeps the live session list fresh and, while someone hosts a joinable session, pulses the button
// and says so on its label ("KPReducedMotion" on the command line, or ReducedMotion in [KPCoop] of the
// user settings, keeps it still). The label is rewritten only when that state changes.
void AnimateMultiplayerButton(USorvoMenuButton* Button, const UObject* WorldContext);
// The label state last written, shared by every menu: 0 no live session, 1 live (pulsing), 2 live, still.
int32 GetMultiplayerButtonState();
