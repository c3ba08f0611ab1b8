/*
 * Supplies the class macro's implementation part; the component's methods are inline.
 */
#include "Engine/Render/SkyAtmosphereComponent.h"

KP_IMPLEMENT_CLASS(USkyAtmosphereComponent)
