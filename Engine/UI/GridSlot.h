/*
 * Stores the placement that UGridPanel reads when it sizes tracks, cuts cells and orders painting.
 */
#pragma once
// UGridSlot: a grid child's cell (row, column, spans), layer, nudge, padding and alignment.
#include "Engine/UI/AlignedSlot.h"

class UGridSlot : public UAlignedSlot
{
    KP_CLASS(UGridSlot, UAlignedSlot)

public:
    int32 Row = 0;
    int32 RowSpan = 1;
    int32 Column = 0;
    int32 ColumnSpan = 1;
    int32 Layer = 0;
    FVector2D Nudge = FVector2D(0, 0);

    void SetRow(int32 In) { Row = In < 0 ? 0 : In; }
    // ComputeTracks divides by the span, so 0 or less becomes 1; code writing the field directly
    // must keep to that.
    void SetRowSpan(int32 In) { RowSpan = In < 1 ? 1 : In; }
    void SetColumn(int32 In) { Column = In < 0 ? 0 : In; }
    void SetColumnSpan(int32 In) { ColumnSpan = In < 1 ? 1 : In; }
    void SetLayer(int32 In) { Layer = In; }
    void SetNudge(FVector2D In) { Nudge = In; }
    int32 GetRow() const { return Row; }
    int32 GetColumn() const { return Column; }
};
