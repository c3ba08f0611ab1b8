#include "Kelpmoor/UI/HUD/WindscreenHUDWidget.h"

KP_IMPLEMENT_CLASS(UWindscreenHUDWidget)
