#include "Kelpmoor/UI/Screens/FleetManagementWidget.h"

KP_IMPLEMENT_CLASS(UFleetManagementWidget)
