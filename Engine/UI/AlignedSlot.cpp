/*
 * Supplies the class macro for UAlignedSlot, whose members are inline.
 */
#include "Engine/UI/AlignedSlot.h"

KP_IMPLEMENT_CLASS(UAlignedSlot)
