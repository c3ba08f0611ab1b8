/*
 * Starts a button's child padded and centred instead of filled.
 */
#include "Engine/UI/ButtonSlot.h"

KP_IMPLEMENT_CLASS(UButtonSlot)

UButtonSlot::UButtonSlot()
{
    Padding = FMargin(4.f, 2.f);
    HorizontalAlignment = HAlign_Center;
    VerticalAlignment = VAlign_Center;
}
