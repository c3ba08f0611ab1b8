#pragma once
// The game's first screen, filling the main-menu level. It never pauses and the back keys leave it be.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UMainMenuWidget : public USorvoActivatableWidget
{
    KP_CLASS(UMainMenuWidget, USorvoActivatableWidget)

public:
    UMainMenuWidget();
};
