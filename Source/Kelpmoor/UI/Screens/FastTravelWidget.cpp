#include "Kelpmoor/UI/Screens/FastTravelWidget.h"

KP_IMPLEMENT_CLASS(UFastTravelWidget)
