#include "Kelpmoor/UI/HUD/ReversingGuideHUDWidget.h"

KP_IMPLEMENT_CLASS(UReversingGuideHUDWidget)
