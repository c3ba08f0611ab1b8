#pragma once
// The vehicle's sensor for the showroom.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class UShowroomInteractionComponent : public UInteractionPromptComponent
{
    KP_CLASS(UShowroomInteractionComponent, UInteractionPromptComponent)

public:
    // Enters the showroom (or buys the display vehicle) in reach; false when there is none.
    bool TryEnterShowroom();
};
