/*
 * Sets the slot's starting padding, which UBorder::OnSlotAdded then overwrites.
 */
#include "Engine/UI/BorderSlot.h"

KP_IMPLEMENT_CLASS(UBorderSlot)

UBorderSlot::UBorderSlot()
{
    Padding = FMargin(4.f, 2.f);
}
