#include "Kelpmoor/Vehicle/WeighbridgeInteractionComponent.h"

#include "Kelpmoor/Sites/WeighbridgeCheckpoint.h"

KP_IMPLEMENT_CLASS(UWeighbridgeInteractionComponent)

UWeighbridgeInteractionComponent::UWeighbridgeInteractionComponent()
{
    SetSphereRadius(450.f);
    TrackedActorClass = AWeighbridgeCheckpoint::StaticClass();
}

bool UWeighbridgeInteractionComponent::TryStartWeighing()
{
    // The town has no weighbridge that takes the vehicle yet: nothing is in reach.
    return false;
}
