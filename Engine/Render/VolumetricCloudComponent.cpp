/*
 * Holds the cloud component's class implementation macro; its setters are inline.
 */
#include "Engine/Render/VolumetricCloudComponent.h"

KP_IMPLEMENT_CLASS(UVolumetricCloudComponent)
