#include "Kelpmoor/Vehicle/RestAreaInteractionComponent.h"

KP_IMPLEMENT_CLASS(URestAreaInteractionComponent)
