/*
 * Holds the KP_IMPLEMENT_CLASS counterpart of the header's KP_CLASS for USizeBoxSlot.
 */
#include "Engine/UI/SizeBoxSlot.h"

KP_IMPLEMENT_CLASS(USizeBoxSlot)
