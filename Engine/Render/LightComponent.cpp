#include "Engine/Render/LightComponent.h"

KP_IMPLEMENT_CLASS(ULightComponent)
