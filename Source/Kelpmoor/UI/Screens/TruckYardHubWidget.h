#pragma once
// The truck yard hub: the yard's services in one place.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UTruckYardHubWidget : public USorvoActivatableWidget
{
    KP_CLASS(UTruckYardHubWidget, USorvoActivatableWidget)
};
