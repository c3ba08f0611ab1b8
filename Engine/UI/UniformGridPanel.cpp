/*
 * Measures a grid from its largest child and shares the allotted space out evenly among the cells.
 * Measuring and arranging both begin by counting cells from the slots' rows and columns, so no
 * grid size is stored between passes. Children must have been measured first, since both passes
 * read their desired sizes.
 */
#include "Engine/UI/UniformGridPanel.h"

#include "Engine/UI/SlateLayout.h"
#include "Engine/UI/UniformGridSlot.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UUniformGridPanel)

UClass* UUniformGridPanel::GetSlotClass() const
{
    return UUniformGridSlot::StaticClass();
}

UUniformGridSlot* UUniformGridPanel::AddChildToUniformGrid(UWidget* Content, int32 InRow, int32 InColumn)
{
    UUniformGridSlot* S = Cast<UUniformGridSlot>(AddChild(Content));
    if (S)
    {
        S->SetRow(InRow);
        S->SetColumn(InColumn);
    }
    return S;
}

// The grid reaches to the highest row and column in use, empty cells included: one child at row 2,
// column 0 gives 1 column and 3 rows. Collapsed children do not count, and with no others both
// results are 0.
void UUniformGridPanel::CountCells(int32& OutColumns, int32& OutRows) const
{
    OutColumns = OutRows = 0;
    for (UPanelSlot* S : Slots)
    {
        const UUniformGridSlot* U = static_cast<const UUniformGridSlot*>(S);
        if (!U->Content || U->Content->GetVisibility() == ESlateVisibility::Collapsed) continue;
        OutColumns = std::max(OutColumns, U->Column + 1);
        OutRows = std::max(OutRows, U->Row + 1);
    }
}

FVector2D UUniformGridPanel::ComputeDesiredSize(float LayoutScale) const
{
    int32 Columns, Rows;
    CountCells(Columns, Rows);
    FVector2D Cell(MinDesiredSlotWidth, MinDesiredSlotHeight);
    for (UPanelSlot* S : Slots)
    {
        if (!S->Content || S->Content->GetVisibility() == ESlateVisibility::Collapsed) continue;
        const FVector2D D = S->Content->GetDesiredSize() + SlotPadding.GetDesiredSize();
        Cell = FVector2D(std::max(Cell.X, D.X), std::max(Cell.Y, D.Y));
    }
    return FVector2D(Cell.X * Columns, Cell.Y * Rows);
}

void UUniformGridPanel::ArrangeChildren(const FGeometry& MyGeometry)
{
    int32 Columns, Rows;
    CountCells(Columns, Rows);
    // Without counted cells the division below would be by zero.
    if (Columns == 0 || Rows == 0) return;
    // Cells come from the allotted size, not the measured one: 300 by 100 with 3 columns and 2
    // rows gives 100 by 50.
    const FVector2D Cell = MyGeometry.GetLocalSize() / FVector2D(Columns, Rows);
    for (UPanelSlot* S : Slots)
    {
        const UUniformGridSlot* U = static_cast<const UUniformGridSlot*>(S);
        if (!U->Content) continue;
        FVector2D Offset, Size;
        FSlateLayout::AlignChild(Cell, U->Content->GetDesiredSize(), SlotPadding, U->HorizontalAlignment,
                                 U->VerticalAlignment, Offset, Size);
        U->Content->ArrangeWidget(MyGeometry.MakeChild(Cell * FVector2D(U->Column, U->Row) + Offset, Size));
    }
}
