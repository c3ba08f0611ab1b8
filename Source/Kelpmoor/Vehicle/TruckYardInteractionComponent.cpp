#include "Kelpmoor/Vehicle/TruckYardInteractionComponent.h"

KP_IMPLEMENT_CLASS(UTruckYardInteractionComponent)

bool UTruckYardInteractionComponent::TryEnterTruckYard()
{
    // The truck yard's office screens come with the yard itself.
    return false;
}
