#include "Kelpmoor/UI/HUD/PhotoModeComponent.h"

KP_IMPLEMENT_CLASS(UPhotoModeComponent)
