#pragma once
// The radiation dose meter shown while handling contaminated loads.
#include "Engine/UI/UserWidget.h"

class UDoseMeterHUDWidget : public UUserWidget
{
    KP_CLASS(UDoseMeterHUDWidget, UUserWidget)
};
