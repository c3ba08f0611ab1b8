/*
 * Starts uniform grid slots aligned to their cell's top left corner.
 */
#include "Engine/UI/UniformGridSlot.h"

KP_IMPLEMENT_CLASS(UUniformGridSlot)

UUniformGridSlot::UUniformGridSlot()
{
    HorizontalAlignment = HAlign_Left;
    VerticalAlignment = VAlign_Top;
}
