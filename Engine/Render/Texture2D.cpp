#include "Engine/Render/Texture2D.h"

KP_IMPLEMENT_CLASS(UTexture2D)
