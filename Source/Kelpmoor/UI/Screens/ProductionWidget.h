#pragma once
// The production screen: owned sites, lines, orders and couriers.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UProductionWidget : public USorvoActivatableWidget
{
    KP_CLASS(UProductionWidget, USorvoActivatableWidget)
};
