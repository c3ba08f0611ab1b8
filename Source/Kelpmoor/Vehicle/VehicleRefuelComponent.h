#pragma once
// The vehicle's sensor for petrol pumps and fuel depots.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class UVehicleRefuelComponent : public UInteractionPromptComponent
{
    KP_CLASS(UVehicleRefuelComponent, UInteractionPromptComponent)
};
