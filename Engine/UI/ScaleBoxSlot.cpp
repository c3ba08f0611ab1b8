/*
 * Centres a scale box's child on both axes by default.
 */
#include "Engine/UI/ScaleBoxSlot.h"

KP_IMPLEMENT_CLASS(UScaleBoxSlot)

UScaleBoxSlot::UScaleBoxSlot()
{
    HorizontalAlignment = HAlign_Center;
    VerticalAlignment = VAlign_Center;
}
