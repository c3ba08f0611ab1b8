#include "Kelpmoor/Vehicle/ShowroomInteractionComponent.h"

KP_IMPLEMENT_CLASS(UShowroomInteractionComponent)
