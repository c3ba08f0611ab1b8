#pragma once
// The contracts screen: offers on the board and the contracts taken.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UContractsWidget : public USorvoActivatableWidget
{
    KP_CLASS(UContractsWidget, USorvoActivatableWidget)
};
