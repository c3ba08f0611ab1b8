/*
 * Holds the KP_IMPLEMENT_CLASS counterpart of the header's KP_CLASS; the default methods are
 * inline there.
 */
#include "Engine/Render/CameraShakePattern.h"

KP_IMPLEMENT_CLASS(UCameraShakePattern)
