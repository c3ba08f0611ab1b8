#pragma once
// The experience bar and level-up flourish.
#include "Engine/UI/UserWidget.h"

class UExperienceHUDWidget : public UUserWidget
{
    KP_CLASS(UExperienceHUDWidget, UUserWidget)
};
