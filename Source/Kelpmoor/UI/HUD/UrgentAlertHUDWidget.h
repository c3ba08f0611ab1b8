#pragma once
// Urgent alerts: low fuel, overloaded, heavy damage.
#include "Engine/UI/UserWidget.h"

class UUrgentAlertHUDWidget : public UUserWidget
{
    KP_CLASS(UUrgentAlertHUDWidget, UUserWidget)
};
