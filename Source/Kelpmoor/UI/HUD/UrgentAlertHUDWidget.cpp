#include "Kelpmoor/UI/HUD/UrgentAlertHUDWidget.h"

KP_IMPLEMENT_CLASS(UUrgentAlertHUDWidget)
