#pragma once
// The vehicle's sensor for workshops: upgrades and repairs.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class UWorkshopInteractionComponent : public UInteractionPromptComponent
{
    KP_CLASS(UWorkshopInteractionComponent, UInteractionPromptComponent)

public:
    // Enters the workshop in reach; false when there is none.
    bool TryEnterWorkshop();
};
