/*
 * Registers the two cone angles as editable properties.
 */
#include "Engine/Render/SpotLightComponent.h"

KP_BEGIN_CLASS(USpotLightComponent)
KP_PROPERTY(InnerConeAngle, Editable)
KP_PROPERTY(OuterConeAngle, Editable)
KP_END_CLASS()
