#pragma once
// UButtonSlot: a button's child: padding and alignment.
#include "Engine/UI/AlignedSlot.h"

class UButtonSlot : public UAlignedSlot
{
    KP_CLASS(UButtonSlot, UAlignedSlot)

public:
    UButtonSlot();
};
