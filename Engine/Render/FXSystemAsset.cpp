/*
 * Holds the KP_IMPLEMENT_CLASS counterpart of the header's KP_CLASS.
 */
#include "Engine/Render/FXSystemAsset.h"

KP_IMPLEMENT_CLASS(UFXSystemAsset)
