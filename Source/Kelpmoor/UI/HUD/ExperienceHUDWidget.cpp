#include "Kelpmoor/UI/HUD/ExperienceHUDWidget.h"

KP_IMPLEMENT_CLASS(UExperienceHUDWidget)
