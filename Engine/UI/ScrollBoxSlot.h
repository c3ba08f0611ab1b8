#pragma once
// UScrollBoxSlot: a scroll box child's padding and alignment.
#include "Engine/UI/AlignedSlot.h"

class UScrollBoxSlot : public UAlignedSlot
{
    KP_CLASS(UScrollBoxSlot, UAlignedSlot)

public:
};
