/*
 * Implements the slot class whose new-line and fill flags UWrapBox::Flow reads.
 */
#include "Engine/UI/WrapBoxSlot.h"

KP_IMPLEMENT_CLASS(UWrapBoxSlot)
