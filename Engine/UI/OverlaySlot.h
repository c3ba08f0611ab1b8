#pragma once
// UOverlaySlot: an overlay child's padding and alignment.
#include "Engine/UI/AlignedSlot.h"

class UOverlaySlot : public UAlignedSlot
{
    KP_CLASS(UOverlaySlot, UAlignedSlot)

public:
};
