#pragma once
// UBorderSlot: a border's child: padding and alignment.
#include "Engine/UI/AlignedSlot.h"

class UBorderSlot : public UAlignedSlot
{
    KP_CLASS(UBorderSlot, UAlignedSlot)

public:
    UBorderSlot();
};
