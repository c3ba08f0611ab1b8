/*
 * Holds UTexture's class implementation macro; its size getters are inline.
 */
#include "Engine/Render/Texture.h"

KP_IMPLEMENT_CLASS(UTexture)
