#pragma once
// The showroom: vehicles for sale.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UShowroomWidget : public USorvoActivatableWidget
{
    KP_CLASS(UShowroomWidget, USorvoActivatableWidget)
};
