#pragma once
// The fast-travel screen: destinations reached so far.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UFastTravelWidget : public USorvoActivatableWidget
{
    KP_CLASS(UFastTravelWidget, USorvoActivatableWidget)
};
