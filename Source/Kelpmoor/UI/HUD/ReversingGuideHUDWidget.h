#pragma once
// The reversing guide lines shown while backing up.
#include "Engine/UI/UserWidget.h"

class UReversingGuideHUDWidget : public UUserWidget
{
    KP_CLASS(UReversingGuideHUDWidget, UUserWidget)
};
