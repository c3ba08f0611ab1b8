#include "Kelpmoor/UI/HUD/WeighbridgeReadoutWidget.h"

KP_IMPLEMENT_CLASS(UWeighbridgeReadoutWidget)
