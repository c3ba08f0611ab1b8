#include "Kelpmoor/UI/MainMenuWidget.h"

KP_IMPLEMENT_CLASS(UMainMenuWidget)

UMainMenuWidget::UMainMenuWidget()
{
    bAllowBackNavigation = false;
    bPausesGame = false;
}
