/*
 * Implements the class macro for a component whose methods are inline in its header.
 */
#include "Engine/Render/PointLightComponent.h"

KP_IMPLEMENT_CLASS(UPointLightComponent)
