#include "Kelpmoor/Vehicle/RestAreaInteractionComponent.h"

#include "Kelpmoor/Framework/RestArea.h"

KP_IMPLEMENT_CLASS(URestAreaInteractionComponent)

URestAreaInteractionComponent::URestAreaInteractionComponent()
{
    SetSphereRadius(200.f);
    TrackedActorClass = ARestArea::StaticClass();
}

bool URestAreaInteractionComponent::TryRest()
{
    // Resting comes with the rest areas' own flow; until then the lay-bys offer no rest.
    return false;
}
