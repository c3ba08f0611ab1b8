#include "Kelpmoor/UI/HUD/WayfindingHUDWidget.h"

KP_IMPLEMENT_CLASS(UWayfindingHUDWidget)
