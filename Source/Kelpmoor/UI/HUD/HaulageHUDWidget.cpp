#include "Kelpmoor/UI/HUD/HaulageHUDWidget.h"

KP_IMPLEMENT_CLASS(UHaulageHUDWidget)
