#include "Kelpmoor/Vehicle/VehicleWearComponent.h"

KP_IMPLEMENT_CLASS(UVehicleWearComponent)
