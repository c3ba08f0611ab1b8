/*
 * Holds the KP_IMPLEMENT_CLASS counterpart of the header's KP_CLASS; the setters are inline there.
 */
#include "Engine/Render/DirectionalLightComponent.h"

KP_IMPLEMENT_CLASS(UDirectionalLightComponent)
