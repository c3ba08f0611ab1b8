#pragma once
// The radio screen: stations, tracks and volume.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UVehicleRadioWidget : public USorvoActivatableWidget
{
    KP_CLASS(UVehicleRadioWidget, USorvoActivatableWidget)
};
