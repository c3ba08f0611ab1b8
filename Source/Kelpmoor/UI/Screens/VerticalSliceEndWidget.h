#pragma once
// The demo's closing screen: "THANKS FOR PLAYING!", where the full game goes on from here, an optional
// link line, and "Keep Driving" or "Quit to Desktop". The game is paused while it shows.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class USorvoMenuButton;

class UVerticalSliceEndWidget : public USorvoActivatableWidget
{
    KP_CLASS(UVerticalSliceEndWidget, USorvoActivatableWidget)

public:
    USorvoMenuButton* KeepDrivingButton = nullptr;
    USorvoMenuButton* QuitButton = nullptr;

    void HandleKeepDriving();
    void HandleQuit();

protected:
    void NativeOnInitialized() override;
    void NativeOnActivated() override;
    void NativeOnDeactivated() override;
};
