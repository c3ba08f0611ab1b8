/*
 * Implements the class macro for UGridSlot, whose setters are inline.
 */
#include "Engine/UI/GridSlot.h"

KP_IMPLEMENT_CLASS(UGridSlot)
