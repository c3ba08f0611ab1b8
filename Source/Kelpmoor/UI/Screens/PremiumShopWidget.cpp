#include "Kelpmoor/UI/Screens/PremiumShopWidget.h"

KP_IMPLEMENT_CLASS(UPremiumShopWidget)
