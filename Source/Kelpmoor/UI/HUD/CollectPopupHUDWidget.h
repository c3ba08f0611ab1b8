#pragma once
// The popup that shows what was just collected.
#include "Engine/UI/UserWidget.h"

class UCollectPopupHUDWidget : public UUserWidget
{
    KP_CLASS(UCollectPopupHUDWidget, UUserWidget)
};
