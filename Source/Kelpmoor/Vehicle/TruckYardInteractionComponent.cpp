#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"

KP_IMPLEMENT_CLASS(UTruckYardInteractionComponent)
