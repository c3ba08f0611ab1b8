#pragma once
// UGridPanel: children in cells of rows and columns (with spans). Rows and columns with a fill
// coefficient share the space left by the automatic ones in proportion to it.
#include "Engine/UI/PanelWidget.h"

class UGridSlot;

class UGridPanel : public UPanelWidget
{
    KP_CLASS(UGridPanel, UPanelWidget)

public:
    TArray<float> ColumnFill;
    TArray<float> RowFill;

    UGridSlot* AddChildToGrid(UWidget* Content, int32 InRow = 0, int32 InColumn = 0);
    void SetColumnFill(int32 ColumnIndex, float Coefficient);
    void SetRowFill(int32 RowIndex, float Coefficient);

protected:
    UClass* GetSlotClass() const override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;

private:
    void ComputeTracks(TArray<double>& Columns, TArray<double>& Rows) const;
};
