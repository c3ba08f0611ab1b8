#pragma once
// The vehicle's sensor for rest areas, where the driver can sleep.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class URestAreaInteractionComponent : public UInteractionPromptComponent
{
    KP_CLASS(URestAreaInteractionComponent, UInteractionPromptComponent)

public:
    URestAreaInteractionComponent();

    // Rests at the rest area in reach; false when there is none.
    bool TryRest();
};
