#include "Kelpmoor/Coop/KPCrewScreenWidget.h"

KP_IMPLEMENT_CLASS(UKPCrewScreenWidget)
