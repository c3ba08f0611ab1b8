#include "Kelpmoor/Coop/KPMultiplayerMenuWidget.h"

KP_IMPLEMENT_CLASS(UKPMultiplayerMenuWidget)
