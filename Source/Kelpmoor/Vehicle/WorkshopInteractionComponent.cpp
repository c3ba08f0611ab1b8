#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"

KP_IMPLEMENT_CLASS(UWorkshopInteractionComponent)

bool UWorkshopInteractionComponent::TryEnterWorkshop()
{
    // The town has no workshop yet.
    return false;
}
