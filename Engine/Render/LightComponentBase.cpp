/*
 * Registers the light base class with intensity, colour and shadow casting as editable properties.
 */
#include "Engine/Render/LightComponentBase.h"

KP_BEGIN_CLASS(ULightComponentBase)
KP_PROPERTY(Intensity, Editable)
KP_PROPERTY(LightColor, Editable)
KP_PROPERTY(CastShadows, Editable)
KP_END_CLASS()
