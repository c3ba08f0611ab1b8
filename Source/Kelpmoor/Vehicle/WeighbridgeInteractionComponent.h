#pragma once
// The vehicle's sensor for weighbridges and their gates.
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class UWeighbridgeInteractionComponent : public UInteractionPromptComponent
{
    KP_CLASS(UWeighbridgeInteractionComponent, UInteractionPromptComponent)

public:
    UWeighbridgeInteractionComponent();

    // Starts weighing at the weighbridge in reach; false when there is none.
    bool TryStartWeighing();
};
