#include "Kelpmoor/UI/Screens/TruckYardOfficeWidget.h"

KP_IMPLEMENT_CLASS(UTruckYardOfficeWidget)
