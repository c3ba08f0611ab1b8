#pragma once
// The vehicle's sensor for the truck yard's office and parking.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class UTruckYardInteractionComponent : public UInteractionPromptComponent
{
    KP_CLASS(UTruckYardInteractionComponent, UInteractionPromptComponent)

public:
    // Enters the truck yard in reach; false when there is none.
    bool TryEnterTruckYard();
};
