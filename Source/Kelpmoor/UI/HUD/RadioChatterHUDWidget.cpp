#include "Kelpmoor/UI/HUD/RadioChatterHUDWidget.h"

KP_IMPLEMENT_CLASS(URadioChatterHUDWidget)
