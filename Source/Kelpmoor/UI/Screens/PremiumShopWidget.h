#pragma once
// The premium shop.
#include "Kelpmoor/UI/SorvoActivatableWidget.h"

class UPremiumShopWidget : public USorvoActivatableWidget
{
    KP_CLASS(UPremiumShopWidget, USorvoActivatableWidget)
};
