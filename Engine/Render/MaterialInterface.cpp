/*
 * Registers the material interface class; its lookup defaults are in the header.
 */
#include "Engine/Render/MaterialInterface.h"

KP_IMPLEMENT_CLASS(UMaterialInterface)
