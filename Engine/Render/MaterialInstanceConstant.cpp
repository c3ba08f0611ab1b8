/*
 * Registers the constant material instance class, which adds no behaviour to its base.
 */
#include "Engine/Render/MaterialInstanceConstant.h"

KP_IMPLEMENT_CLASS(UMaterialInstanceConstant)
