#include "Kelpmoor/Vehicle/WorkshopInteractionComponent.h"

KP_IMPLEMENT_CLASS(UWorkshopInteractionComponent)
