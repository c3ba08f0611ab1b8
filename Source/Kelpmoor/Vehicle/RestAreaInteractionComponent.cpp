#include "Kelpmoor/Vehicle/RestAreaInteractionComponent.h"

KP_IMPLEMENT_CLASS(URestAreaInteractionComponent)

bool URestAreaInteractionComponent::TryRest()
{
    // Resting comes with the rest areas' own flow; until then the lay-bys offer no rest.
    return false;
}
