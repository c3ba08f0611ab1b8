#pragma once
// UHorizontalBoxSlot: a horizontal box child's padding, alignment and size rule (automatic or a fill share).
#include "Engine/UI/AlignedSlot.h"

class UHorizontalBoxSlot : public UAlignedSlot
{
    KP_CLASS(UHorizontalBoxSlot, UAlignedSlot)

public:
    FSlateChildSize Size = FSlateChildSize(ESlateSizeRule::Automatic);

    void SetSize(const FSlateChildSize& InSize) { Size = InSize; }
    FSlateChildSize GetSize() const { return Size; }
};
