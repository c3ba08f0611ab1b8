#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"

KP_IMPLEMENT_CLASS(UVehicleRefuelComponent)
