/*
 * Draws the emoji grid and turns pointer positions into emoji indices. Painting and hit testing
 * both take their columns and cell size from the same two getters, so a click lands on the emoji
 * seen there. Mouse moves store the index in HoveredIndex, which the next paint uses for the
 * highlight and the label strip under the grid.
 */
#include "Kelpmoor/Coop/SKPEmojiPicker.h"

#include "Engine/UI/DrawElements.h"
#include "Engine/UI/Geometry.h"
#include "Engine/UI/SlateBrush.h"
#include "Kelpmoor/Coop/KPEmoji.h"
#include "Kelpmoor/Coop/KPEmojiPainter.h"
#include "Kelpmoor/Coop/KPEmojiPickerWidget.h"

#include <algorithm>
#include <cmath>

int32 SKPEmojiPicker::GetColumns() const
{
    const UKPEmojiPickerWidget* Widget = Owner.Get();
    // Never below 1, because the row count and the painting divide by it.
    return Widget ? std::max(Widget->Columns, 1) : 9;
}

float SKPEmojiPicker::GetCellSize() const
{
    const UKPEmojiPickerWidget* Widget = Owner.Get();
    return Widget ? Widget->CellSize : 30.f;
}

int32 SKPEmojiPicker::GetRows() const
{
    const int32 C = GetColumns();
    // Rounds up so a partly filled last row counts: 20 emoji in 9 columns need 3 rows.
    return (KPCoop::GetEmojiCount() + C - 1) / C;
}

int32 SKPEmojiPicker::GetCellAt(const FVector2D& P) const
{
    const int32 C = GetColumns();
    const float Cell = GetCellSize();
    // The right edge is checked here because a point past it would otherwise count as a cell of
    // the next row. The cell size is checked before the divisions below.
    if (P.X < 0.0 || P.Y < 0.0 || P.X >= C * Cell || Cell <= 0.f) return -1;
    // With 9 columns and cells of 30, the point (65, 40) is column 2 of row 1, index 11.
    const int32 I = C * static_cast<int32>(std::floor(P.Y / Cell)) + static_cast<int32>(std::floor(P.X / Cell));
    // Blank cells of the last row and the label strip below it give indices past the end, so this
    // one test covers both.
    return I < KPCoop::GetEmojiCount() ? I : -1;
}

FVector2D SKPEmojiPicker::ComputeDesiredSize(float LayoutScale) const
{
    const float Cell = GetCellSize();
    return FVector2D(GetColumns() * Cell, GetRows() * Cell + 18.0);
}

FReply SKPEmojiPicker::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    HoveredIndex = GetCellAt(MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition()));
    return FReply::Handled();
}

FReply SKPEmojiPicker::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    const int32 I = GetCellAt(MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition()));
    UKPEmojiPickerWidget* Widget = Owner.Get();
    // Uses the position of the press itself, not HoveredIndex. The delegate must be bound before
    // Execute.
    if (I != -1 && Widget && Widget->OnEmojiPicked.IsBound()) Widget->OnEmojiPicked.Execute(I);
    // Handled even when no emoji was hit, so the press does not pass on to a widget behind the
    // picker.
    return FReply::Handled();
}

int32 SKPEmojiPicker::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                              bool bParentEnabled) const
{
    static const FSlateBrush PickerWhiteBox = MakeColorBrush(FLinearColor::White);
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &PickerWhiteBox, ESlateDrawEffect::None,
                               FLinearColor(0.02f, 0.02f, 0.02f, 0.92f));
    const int32 C = GetColumns();
    const float Cell = GetCellSize();
    const int32 N = KPCoop::GetEmojiCount();
    for (int32 I = 0; I < N; ++I)
    {
        const FVector2D Corner((I % C) * Cell, (I / C) * Cell);
        if (I == HoveredIndex)
            FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1, AllottedGeometry.ToPaintGeometry(Corner, FVector2D(Cell, Cell)),
                                       &PickerWhiteBox, ESlateDrawEffect::None, FLinearColor(0.91f, 0.64f, 0.24f, 0.35f));
        // Margins of 0.12 on both sides plus 0.76 fill the cell: 22.8 wide at an offset of 3.6 in
        // a cell of 30.
        FKPEmojiPainter::PaintEmoji(OutDrawElements, LayerId + 2, AllottedGeometry, Corner + FVector2D(0.12 * Cell, 0.12 * Cell),
                                    0.76f * Cell, I, 1.f);
    }
    if (const FKPEmoji* Hovered = KPCoop::GetEmojiByIndex(HoveredIndex))
    {
        const FSlateFontInfo Font(nullptr, 10.f, FName(TEXT("Regular")));
        FSlateDrawElement::MakeText(OutDrawElements, LayerId + 4,
                                    AllottedGeometry.ToPaintGeometry(FVector2D(4.0, GetRows() * Cell), FVector2D(C * Cell, 18.0)),
                                    FString::Printf(TEXT("%s  :%s:"), *Hovered->DisplayName, *Hovered->Name), Font,
                                    ESlateDrawEffect::None, FLinearColor(0.85f, 0.85f, 0.85f, 1.f));
    }
    return LayerId + 5;
}
