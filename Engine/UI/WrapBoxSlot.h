#pragma once
// UWrapBoxSlot: a wrap box child's padding, alignment and whether it fills the rest of its line.
#include "Engine/UI/AlignedSlot.h"

class UWrapBoxSlot : public UAlignedSlot
{
    KP_CLASS(UWrapBoxSlot, UAlignedSlot)

public:
    bool bFillEmptySpace = false;
    float FillSpanWhenLessThan = 0.f;
    bool bForceNewLine = false;

    void SetFillEmptySpace(bool bIn) { bFillEmptySpace = bIn; }
    void SetFillSpanWhenLessThan(float In) { FillSpanWhenLessThan = In; }
    void SetNewLine(bool bIn) { bForceNewLine = bIn; }
};
