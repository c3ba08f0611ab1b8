#include "Kelpmoor/UI/HUD/GameplayFeedbackHUDWidget.h"

KP_IMPLEMENT_CLASS(UGameplayFeedbackHUDWidget)
