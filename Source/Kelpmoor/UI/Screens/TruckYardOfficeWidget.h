#pragma once
// The truck yard office: yard tier, parking and the day's books.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UTruckYardOfficeWidget : public USorvoActivatableWidget
{
    KP_CLASS(UTruckYardOfficeWidget, USorvoActivatableWidget)
};
