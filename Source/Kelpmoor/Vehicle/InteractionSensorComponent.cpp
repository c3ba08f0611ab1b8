#include "Kelpmoor/Vehicle/InteractionSensorComponent.h"

KP_IMPLEMENT_CLASS(UInteractionSensorComponent)
