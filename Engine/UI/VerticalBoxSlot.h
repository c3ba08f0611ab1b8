#pragma once
// UVerticalBoxSlot: a vertical box child's padding, alignment and size rule (automatic or a fill share).
#include "Engine/UI/AlignedSlot.h"

class UVerticalBoxSlot : public UAlignedSlot
{
    KP_CLASS(UVerticalBoxSlot, UAlignedSlot)

public:
    FSlateChildSize Size = FSlateChildSize(ESlateSizeRule::Automatic);

    void SetSize(const FSlateChildSize& InSize) { Size = InSize; }
    FSlateChildSize GetSize() const { return Size; }
};
