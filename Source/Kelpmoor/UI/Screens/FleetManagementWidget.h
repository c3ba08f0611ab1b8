#pragma once
// The fleet screen: the company's vehicles and trailers.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UFleetManagementWidget : public USorvoActivatableWidget
{
    KP_CLASS(UFleetManagementWidget, USorvoActivatableWidget)
};
