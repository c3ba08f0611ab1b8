#include "Kelpmoor/Sites/ProductShipmentBay.h"

KP_IMPLEMENT_CLASS(AProductShipmentBay)
