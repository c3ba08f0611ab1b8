#include "Kelpmoor/UI/Screens/ContractsWidget.h"

KP_IMPLEMENT_CLASS(UContractsWidget)
