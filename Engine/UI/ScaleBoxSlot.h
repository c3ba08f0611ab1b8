#pragma once
// UScaleBoxSlot: a scale box's child: padding and alignment.
#include "Engine/UI/AlignedSlot.h"

class UScaleBoxSlot : public UAlignedSlot
{
    KP_CLASS(UScaleBoxSlot, UAlignedSlot)

public:
    UScaleBoxSlot();
};
