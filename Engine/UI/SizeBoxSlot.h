#pragma once
// USizeBoxSlot: a size box's child: padding and alignment.
#include "Engine/UI/AlignedSlot.h"

class USizeBoxSlot : public UAlignedSlot
{
    KP_CLASS(USizeBoxSlot, UAlignedSlot)

public:
};
