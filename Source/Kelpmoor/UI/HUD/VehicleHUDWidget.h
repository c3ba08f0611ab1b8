#pragma once
// The vehicle HUD: speed, fuel, condition and cargo.
#include "Engine/UI/UserWidget.h"

class UVehicleHUDWidget : public UUserWidget
{
    KP_CLASS(UVehicleHUDWidget, UUserWidget)
};
