#include "Kelpmoor/UI/Screens/TruckYardHubWidget.h"

KP_IMPLEMENT_CLASS(UTruckYardHubWidget)
