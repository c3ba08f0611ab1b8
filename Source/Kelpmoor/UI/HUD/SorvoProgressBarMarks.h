#pragma once
// The tick marks of a USorvoProgressBar: at a quarter, a half (twice as thick) and three quarters of
// its length, each a light line with a dark one after it; none on a bar under 8 px long.
#include "Engine/Object/ObjectPtr.h"
#include "Engine/UI/SlateWidget.h"

class USorvoProgressBar;

class SSorvoProgressBarMarks : public SLeafWidget
{
public:
    // The bar whose fill type decides the direction of the marks.
    TWeakObjectPtr<USorvoProgressBar> OwnerBar;

    // Never enlarges what it sits in.
    FVector2D ComputeDesiredSize(float LayoutScale) const override { return FVector2D(0, 0); }
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;
};
