#include "Kelpmoor/UI/HUD/CollectPopupHUDWidget.h"

KP_IMPLEMENT_CLASS(UCollectPopupHUDWidget)
