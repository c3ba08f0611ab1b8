/*
 * Sets up a brush from a texture, reports its size to layout and paints it as a single tinted box.
 */
#include "Engine/UI/Image.h"

#include "Engine/Render/Texture2D.h"

KP_IMPLEMENT_CLASS(UImage)

void UImage::SetBrushFromTexture(UTexture2D* Texture, bool bMatchSize)
{
    Brush.SetResourceObject(Texture);
    // A null texture leaves the former ImageSize in place, so the layout does not jump.
    if (Texture && bMatchSize) Brush.ImageSize = FVector2D(Texture->GetSizeX(), Texture->GetSizeY());
}

void UImage::SetBrushFromSoftTexture(const TSoftObjectPtr<UTexture2D>& SoftTexture, bool bMatchSize)
{
    SetBrushFromTexture(SoftTexture.LoadSynchronous(), bMatchSize);
    // When loading gave no texture, the brush keeps the asset's path as its resource name.
    if (!Brush.ResourceObject) Brush.ResourceName = FName(*SoftTexture.ToString());
}

FVector2D UImage::ComputeDesiredSize(float LayoutScale) const
{
    // One positive axis is enough for the override to replace both: (200, 0) gives a height of 0,
    // not the brush's height.
    if (DesiredSizeOverride.X > 0.0 || DesiredSizeOverride.Y > 0.0) return DesiredSizeOverride;
    return Brush.DrawAs == ESlateBrushDrawType::NoDrawType ? FVector2D(0, 0) : Brush.ImageSize;
}

int32 UImage::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                      bool bParentEnabled)
{
    const FLinearColor Tint = Brush.TintColor.GetColor(InWidgetStyle) * ColorAndOpacity * InWidgetStyle.GetColorAndOpacityTint();
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Brush,
                               bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect, Tint);
    return LayerId;
}
