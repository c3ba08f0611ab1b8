#include "Kelpmoor/Vehicle/ShowroomInteractionComponent.h"

KP_IMPLEMENT_CLASS(UShowroomInteractionComponent)

bool UShowroomInteractionComponent::TryEnterShowroom()
{
    // The town has no showroom yet.
    return false;
}
