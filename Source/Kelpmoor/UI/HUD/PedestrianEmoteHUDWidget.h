#pragma once
// Emote bubbles over pedestrians near the vehicle.
#include "Engine/UI/UserWidget.h"

class UPedestrianEmoteHUDWidget : public UUserWidget
{
    KP_CLASS(UPedestrianEmoteHUDWidget, UUserWidget)
};
