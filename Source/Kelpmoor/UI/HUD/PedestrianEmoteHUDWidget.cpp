#include "Kelpmoor/UI/HUD/PedestrianEmoteHUDWidget.h"

KP_IMPLEMENT_CLASS(UPedestrianEmoteHUDWidget)
