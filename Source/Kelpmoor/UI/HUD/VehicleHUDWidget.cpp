#include "Kelpmoor/UI/HUD/VehicleHUDWidget.h"

KP_IMPLEMENT_CLASS(UVehicleHUDWidget)
