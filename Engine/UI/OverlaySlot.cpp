/*
 * Implements the class macro for UOverlaySlot, which adds no members.
 */
#include "Engine/UI/OverlaySlot.h"

KP_IMPLEMENT_CLASS(UOverlaySlot)
