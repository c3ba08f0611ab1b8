#include "Engine/Render/LocalLightComponent.h"

KP_IMPLEMENT_CLASS(ULocalLightComponent)
