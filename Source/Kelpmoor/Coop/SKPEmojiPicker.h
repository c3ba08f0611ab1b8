#pragma once
// The painted part of UKPEmojiPickerWidget: the grid of emoji with its hover highlight and label strip,
// and the mouse: hovering follows the pointer, any button on an emoji fires the wrapper's OnEmojiPicked.
#include "Engine/Object/ObjectPtr.h"
#include "Engine/UI/SlateEvents.h"
#include "Engine/UI/SlateWidget.h"

class UKPEmojiPickerWidget;

class SKPEmojiPicker : public SLeafWidget
{
public:
    TWeakObjectPtr<UKPEmojiPickerWidget> Owner;
    int32 HoveredIndex = -1;

    // Columns (at least 1) and cell side of the wrapper; 9 and 30 without it.
    int32 GetColumns() const;
    float GetCellSize() const;
    int32 GetRows() const;
    // The emoji under a local point, or -1 (outside the grid, the label strip, or an empty cell).
    int32 GetCellAt(const FVector2D& LocalPoint) const;

    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;
    FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
    void OnMouseLeave(const FPointerEvent& MouseEvent) { HoveredIndex = -1; }
    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
};
