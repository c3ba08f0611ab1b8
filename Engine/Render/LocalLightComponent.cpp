/*
 * Registers the local light class with its attenuation radius as an editable property.
 */
#include "Engine/Render/LocalLightComponent.h"

KP_BEGIN_CLASS(ULocalLightComponent)
KP_PROPERTY(AttenuationRadius, Editable)
KP_END_CLASS()
