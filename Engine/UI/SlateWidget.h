#pragma once
// SWidget: a small painted widget that lives inside a UMG widget (not in the widget tree): it has a
// desired size and paints into the draw list. SOverlay stacks such widgets, each slot one layer above
// the one before; leaf widgets override OnPaint.
#include "Engine/Core/Templates.h"
#include "Engine/UI/DrawElements.h"

class SWidget
{
public:
    virtual ~SWidget() = default;

    ESlateVisibility Visibility = ESlateVisibility::Visible;
    void SetVisibility(ESlateVisibility InVisibility) { Visibility = InVisibility; }
    ESlateVisibility GetVisibility() const { return Visibility; }

    virtual FVector2D ComputeDesiredSize(float LayoutScale) const { return FVector2D(0, 0); }
    // Paints into the geometry; returns the highest layer used.
    virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled) const
    {
        return LayerId;
    }
};

class SLeafWidget : public SWidget
{
};

// Children over one another, each filling the overlay's area; later slots paint above earlier ones.
class SOverlay : public SWidget
{
public:
    void AddSlot(const TSharedPtr<SWidget>& Widget) { Slots.Add(Widget); }
    int32 GetNumSlots() const { return Slots.Num(); }
    const TSharedPtr<SWidget>& GetSlot(int32 Index) const { return Slots[Index]; }

    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    TArray<TSharedPtr<SWidget>> Slots;
};
