#include "Kelpmoor/Vehicle/WeighbridgeInteractionComponent.h"

KP_IMPLEMENT_CLASS(UWeighbridgeInteractionComponent)

bool UWeighbridgeInteractionComponent::TryStartWeighing()
{
    // The town has no weighbridge that takes the vehicle yet: nothing is in reach.
    return false;
}
