#include "Engine/Render/LightComponentBase.h"

KP_IMPLEMENT_CLASS(ULightComponentBase)
