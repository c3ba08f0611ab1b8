/*
 * Holds the KP_IMPLEMENT_CLASS counterpart of the header's KP_CLASS for UScrollBoxSlot.
 */
#include "Engine/UI/ScrollBoxSlot.h"

KP_IMPLEMENT_CLASS(UScrollBoxSlot)
