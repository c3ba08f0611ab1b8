/*
 * Implements the class behind the slot; its own members are inline.
 */
#include "Engine/UI/VerticalBoxSlot.h"

KP_IMPLEMENT_CLASS(UVerticalBoxSlot)
