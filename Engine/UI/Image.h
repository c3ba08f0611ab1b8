#pragma once
// UImage: a brush (texture or flat colour; image, box, rounded box or border) tinted by a colour.
#include "Engine/Object/SoftObjectPtr.h"
#include "Engine/UI/Widget.h"

class UTexture2D;

class UImage : public UWidget
{
    KP_CLASS(UImage, UWidget)

public:
    FSlateBrush Brush;
    FLinearColor ColorAndOpacity = FLinearColor(1.f, 1.f, 1.f, 1.f);
    FVector2D DesiredSizeOverride = FVector2D(0, 0);

    void SetBrush(const FSlateBrush& InBrush) { Brush = InBrush; }
    const FSlateBrush& GetBrush() const { return Brush; }
    void SetColorAndOpacity(const FLinearColor& InColor) { ColorAndOpacity = InColor; }
    void SetOpacity(float InOpacity) { ColorAndOpacity.A = InOpacity; }
    void SetBrushTintColor(const FSlateColor& InTint) { Brush.TintColor = InTint; }
    void SetBrushResourceObject(UObject* InResource) { Brush.SetResourceObject(InResource); }
    // Uses the texture; bMatchSize takes its size as the image size.
    void SetBrushFromTexture(UTexture2D* Texture, bool bMatchSize = false);
    // Loads the texture now (headless: a missing asset leaves the brush without a resource).
    void SetBrushFromSoftTexture(const TSoftObjectPtr<UTexture2D>& SoftTexture, bool bMatchSize = false);
    void SetDesiredSizeOverride(FVector2D InSize) { DesiredSizeOverride = InSize; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScale) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) override;
};
