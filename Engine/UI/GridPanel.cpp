/*
 * Sizes the grid's tracks from its children, then cuts cells out of them. ComputeTracks produces
 * the column and row sizes that both measuring and arranging start from. ComputeDesiredSize sums
 * them, while ArrangeChildren first lets ResolveTracks share spare space among filled tracks and
 * then turns sizes into start positions. Painting follows the slots' layers instead of their order
 * in the panel.
 */
#include "Engine/UI/GridPanel.h"

#include "Engine/UI/GridSlot.h"
#include "Engine/UI/SlateLayout.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UGridPanel)

UClass* UGridPanel::GetSlotClass() const
{
    return UGridSlot::StaticClass();
}

UGridSlot* UGridPanel::AddChildToGrid(UWidget* Content, int32 InRow, int32 InColumn)
{
    UGridSlot* S = Cast<UGridSlot>(AddChild(Content));
    if (S)
    {
        S->SetRow(InRow);
        S->SetColumn(InColumn);
    }
    return S;
}

void UGridPanel::SetColumnFill(int32 ColumnIndex, float Coefficient)
{
    // A negative index is ignored. Growing the array pads skipped columns with 0, which means
    // automatic: setting column 3 first leaves columns 0 to 2 automatic.
    if (ColumnIndex < 0) return;
    while (ColumnFill.Num() <= ColumnIndex) ColumnFill.Add(0.f);
    ColumnFill[ColumnIndex] = Coefficient;
}

void UGridPanel::SetRowFill(int32 RowIndex, float Coefficient)
{
    if (RowIndex < 0) return;
    while (RowFill.Num() <= RowIndex) RowFill.Add(0.f);
    RowFill[RowIndex] = Coefficient;
}

// Desired track sizes: each child's size (with padding) spread evenly over the tracks it spans.
void UGridPanel::ComputeTracks(TArray<double>& Columns, TArray<double>& Rows) const
{
    // The fill arrays count towards the grid's extent, so a filled track with no child in it still
    // exists and takes its share.
    int32 NumCols = ColumnFill.Num(), NumRows = RowFill.Num();
    for (UPanelSlot* S : Slots)
    {
        const UGridSlot* G = static_cast<const UGridSlot*>(S);
        // Collapsed children count here although they add no size below, because ArrangeChildren
        // still looks up their tracks by index.
        NumCols = std::max(NumCols, G->Column + G->ColumnSpan);
        NumRows = std::max(NumRows, G->Row + G->RowSpan);
    }
    Columns.Init(0.0, NumCols);
    Rows.Init(0.0, NumRows);
    for (UPanelSlot* S : Slots)
    {
        const UGridSlot* G = static_cast<const UGridSlot*>(S);
        if (!G->Content || G->Content->GetVisibility() == ESlateVisibility::Collapsed) continue;
        const FVector2D D = G->Content->GetDesiredSize() + G->Padding.GetDesiredSize();
        // The largest request wins, so children sharing a track do not add up. A child 150 wide
        // over 3 columns asks 50 of each, and a column already at 80 stays at 80.
        for (int32 C = G->Column; C < G->Column + G->ColumnSpan; ++C) Columns[C] = std::max(Columns[C], D.X / G->ColumnSpan);
        for (int32 R = G->Row; R < G->Row + G->RowSpan; ++R) Rows[R] = std::max(Rows[R], D.Y / G->RowSpan);
    }
}

FVector2D UGridPanel::ComputeDesiredSize(float LayoutScale) const
{
    TArray<double> Columns, Rows;
    ComputeTracks(Columns, Rows);
    double W = 0.0, H = 0.0;
    for (double C : Columns) W += C;
    for (double R : Rows) H += R;
    return FVector2D(W, H);
}

static void ResolveTracks(TArray<double>& Tracks, const TArray<float>& Fill, double Available)
{
    double Auto = 0.0, TotalFill = 0.0;
    for (int32 I = 0; I < Tracks.Num(); ++I)
    {
        const float F = Fill.IsValidIndex(I) ? Fill[I] : 0.f;
        if (F > 0.f) TotalFill += F;
        else Auto += Tracks[I];
    }
    // With no filled track the desired sizes stand, and the division by TotalFill below is not
    // reached.
    if (TotalFill <= 0.0) return;
    // Filled tracks lose their desired size and split only what automatic ones leave, down to zero
    // when nothing is left. With 300 available, an automatic track of 100 and fills 1 and 3, they
    // get 50 and 150.
    const double Free = std::max(0.0, Available - Auto);
    for (int32 I = 0; I < Tracks.Num(); ++I)
        if (Fill.IsValidIndex(I) && Fill[I] > 0.f) Tracks[I] = Free * Fill[I] / TotalFill;
}

void UGridPanel::ArrangeChildren(const FGeometry& MyGeometry)
{
    TArray<double> Columns, Rows;
    ComputeTracks(Columns, Rows);
    ResolveTracks(Columns, ColumnFill, MyGeometry.GetLocalSize().X);
    ResolveTracks(Rows, RowFill, MyGeometry.GetLocalSize().Y);
    TArray<double> ColStart, RowStart;
    // The extra entry holds the far edge of the last track, which a cell ending there needs.
    // Columns of 40 and 60 give starts 0, 40 and 100, so a span over both is 100 wide.
    ColStart.Init(0.0, Columns.Num() + 1);
    RowStart.Init(0.0, Rows.Num() + 1);
    for (int32 I = 0; I < Columns.Num(); ++I) ColStart[I + 1] = ColStart[I] + Columns[I];
    for (int32 I = 0; I < Rows.Num(); ++I) RowStart[I + 1] = RowStart[I] + Rows[I];
    for (UPanelSlot* S : Slots)
    {
        const UGridSlot* G = static_cast<const UGridSlot*>(S);
        if (!G->Content) continue;
        const FVector2D CellPos(ColStart[G->Column], RowStart[G->Row]);
        const FVector2D Cell(ColStart[G->Column + G->ColumnSpan] - CellPos.X, RowStart[G->Row + G->RowSpan] - CellPos.Y);
        FVector2D Offset, Size;
        FSlateLayout::AlignChild(Cell, G->Content->GetDesiredSize(), G->Padding, G->HorizontalAlignment,
                                 G->VerticalAlignment, Offset, Size);
        // Nudge is added after alignment, so it shifts the child without changing its cell or any
        // track.
        G->Content->ArrangeWidget(MyGeometry.MakeChild(CellPos + Offset + G->Nudge, Size));
    }
}

int32 UGridPanel::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled)
{
    // Higher layers paint over lower ones.
    TArray<UGridSlot*> Ordered;
    for (UPanelSlot* S : Slots) Ordered.Add(static_cast<UGridSlot*>(S));
    // The sort is stable so that children on equal layers keep their slot order. Layer only
    // decides who paints first: each child receives the same LayerId, and the highest id returned
    // goes back to the caller.
    std::stable_sort(Ordered.begin(), Ordered.end(), [](const UGridSlot* A, const UGridSlot* B) { return A->Layer < B->Layer; });
    int32 MaxLayer = LayerId;
    for (UGridSlot* S : Ordered)
        MaxLayer = std::max(MaxLayer, PaintChild(S->Content, Args, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled));
    return MaxLayer;
}
