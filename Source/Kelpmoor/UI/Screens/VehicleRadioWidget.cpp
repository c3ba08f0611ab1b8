#include "Kelpmoor/UI/Screens/VehicleRadioWidget.h"

KP_IMPLEMENT_CLASS(UVehicleRadioWidget)
