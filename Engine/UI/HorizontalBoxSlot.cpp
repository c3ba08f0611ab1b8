/*
 * Implements the class macro for UHorizontalBoxSlot, whose accessors are inline.
 */
#include "Engine/UI/HorizontalBoxSlot.h"

KP_IMPLEMENT_CLASS(UHorizontalBoxSlot)
