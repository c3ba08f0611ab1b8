#pragma once
// The panel of the random event under way.
#include "Engine/UI/UserWidget.h"

class URandomEventHUDWidget : public UUserWidget
{
    KP_CLASS(URandomEventHUDWidget, UUserWidget)
};
