#include "Kelpmoor/Coop/KPPlayerStateCoop.h"

KP_IMPLEMENT_CLASS(AKPPlayerStateCoop)
