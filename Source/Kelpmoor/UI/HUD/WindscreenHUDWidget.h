#pragma once
// Rain, snow and dirt on the windscreen.
#include "Engine/UI/UserWidget.h"

class UWindscreenHUDWidget : public UUserWidget
{
    KP_CLASS(UWindscreenHUDWidget, UUserWidget)
};
