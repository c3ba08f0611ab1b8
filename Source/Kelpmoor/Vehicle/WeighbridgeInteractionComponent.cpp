#include "Kelpmoor/Vehicle/WeighbridgeInteractionComponent.h"

KP_IMPLEMENT_CLASS(UWeighbridgeInteractionComponent)
