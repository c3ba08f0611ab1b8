/*
 * Holds the padding and two alignments as plain public data. The setters store their value and do
 * nothing else, so writing a field directly has the same effect. Both alignments start as fill,
 * and a derived slot picks other defaults in its constructor.
 */
#pragma once
// UAlignedSlot: a slot with padding and horizontal and vertical alignment, the base of most slots.
#include "Engine/UI/PanelSlot.h"
#include "Engine/UI/SlateTypes.h"

class UAlignedSlot : public UPanelSlot
{
    KP_CLASS(UAlignedSlot, UPanelSlot)

public:
    FMargin Padding;
    EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
    EVerticalAlignment VerticalAlignment = VAlign_Fill;

    void SetPadding(const FMargin& InPadding) { Padding = InPadding; }
    const FMargin& GetPadding() const { return Padding; }
    void SetHorizontalAlignment(EHorizontalAlignment InAlignment) { HorizontalAlignment = InAlignment; }
    void SetVerticalAlignment(EVerticalAlignment InAlignment) { VerticalAlignment = InAlignment; }
    EHorizontalAlignment GetHorizontalAlignment() const { return HorizontalAlignment; }
    EVerticalAlignment GetVerticalAlignment() const { return VerticalAlignment; }
};
