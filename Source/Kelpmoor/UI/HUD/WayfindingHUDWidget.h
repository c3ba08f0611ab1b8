#pragma once
// Wayfinding: direction hints towards the current objective.
#include "Engine/UI/UserWidget.h"

class UWayfindingHUDWidget : public UUserWidget
{
    KP_CLASS(UWayfindingHUDWidget, UUserWidget)
};
