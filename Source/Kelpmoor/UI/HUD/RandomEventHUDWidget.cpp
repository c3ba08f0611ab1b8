#include "Kelpmoor/UI/HUD/RandomEventHUDWidget.h"

KP_IMPLEMENT_CLASS(URandomEventHUDWidget)
