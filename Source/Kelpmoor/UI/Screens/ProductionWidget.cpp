#include "Kelpmoor/UI/Screens/ProductionWidget.h"

KP_IMPLEMENT_CLASS(UProductionWidget)
