/*
 * Keeps the zero-based cell a child occupies, beside the alignment it inherits.
 */
#pragma once
// UUniformGridSlot: a uniform grid child's cell and alignment.
#include "Engine/UI/AlignedSlot.h"

class UUniformGridSlot : public UAlignedSlot
{
    KP_CLASS(UUniformGridSlot, UAlignedSlot)

public:
    UUniformGridSlot();

    int32 Row = 0;
    int32 Column = 0;

    // Negative input is stored as 0, so -3 becomes row 0.
    void SetRow(int32 In) { Row = In < 0 ? 0 : In; }
    void SetColumn(int32 In) { Column = In < 0 ? 0 : In; }
    int32 GetRow() const { return Row; }
    int32 GetColumn() const { return Column; }
};
