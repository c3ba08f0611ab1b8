/*
 * Declares a content widget whose look is split between a brush and its child, each with its own
 * colour. The colour, brush and scale setters only store a value that the next measure or paint
 * reads. The padding and alignment setters also update the live child slot, which is why those
 * fields are private while the others are public.
 */
#pragma once
// UBorder: a brush behind one child, with padding and the child's colour and opacity.
#include "Engine/UI/ContentWidget.h"
#include "Engine/UI/SlateBrush.h"

class UBorder : public UContentWidget
{
    KP_CLASS(UBorder, UContentWidget)

public:
    UBorder();

    FSlateBrush Background;
    // Multiplied with the brush's own tint and the inherited tint, so white leaves both unchanged.
    FLinearColor BrushColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    FLinearColor ContentColorAndOpacity = FLinearColor(1.f, 1.f, 1.f, 1.f);
    // Applied per axis to the desired size only; arranging the child does not use it.
    FVector2D DesiredSizeScale = FVector2D(1, 1);

    void SetBrush(const FSlateBrush& InBrush) { Background = InBrush; }
    void SetBrushColor(const FLinearColor& InColor) { BrushColor = InColor; }
    void SetBrushFromTexture(class UTexture2D* Texture);
    void SetContentColorAndOpacity(const FLinearColor& InColor) { ContentColorAndOpacity = InColor; }
    void SetPadding(const FMargin& InPadding);
    FMargin GetPadding() const;
    void SetHorizontalAlignment(EHorizontalAlignment InAlignment);
    void SetVerticalAlignment(EVerticalAlignment InAlignment);
    void SetDesiredSizeScale(FVector2D InScale) { DesiredSizeScale = InScale; }

protected:
    UClass* GetSlotClass() const override;
    void OnSlotAdded(UPanelSlot* InSlot) override;
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    void ArrangeChildren(const FGeometry& MyGeometry) override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;

private:
    // Kept so a border's padding and alignment survive a change of child.
    FMargin Padding = FMargin(4.f, 2.f);
    // Goes to the child's slot through OnSlotAdded, so it wins over the slot's own default.
    EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
    EVerticalAlignment VerticalAlignment = VAlign_Fill;
};
