#pragma once
// The multiplayer screen: hosting, joining and the live session list.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UKPMultiplayerMenuWidget : public USorvoActivatableWidget
{
    KP_CLASS(UKPMultiplayerMenuWidget, USorvoActivatableWidget)
};
