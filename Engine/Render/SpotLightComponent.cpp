#include "Engine/Render/SpotLightComponent.h"

KP_IMPLEMENT_CLASS(USpotLightComponent)
