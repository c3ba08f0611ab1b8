/*
 * Draws a tinted brush and lays out one child over it. Padding and alignment live twice, in the
 * border and in the child's UBorderSlot: the setters write both, and OnSlotAdded copies the
 * border's values into a new slot. Painting puts the brush on the given layer and the child above
 * it.
 */
#include "Engine/UI/Border.h"

#include "Engine/Render/Texture2D.h"
#include "Engine/UI/BorderSlot.h"

KP_IMPLEMENT_CLASS(UBorder)

UBorder::UBorder()
{
    Background.DrawAs = ESlateBrushDrawType::Box;
}

UClass* UBorder::GetSlotClass() const
{
    return UBorderSlot::StaticClass();
}

void UBorder::OnSlotAdded(UPanelSlot* InSlot)
{
    // The unchecked cast relies on GetSlotClass naming UBorderSlot. The copies below replace the
    // defaults set by the slot's constructor.
    UBorderSlot* S = static_cast<UBorderSlot*>(InSlot);
    S->Padding = Padding;
    S->HorizontalAlignment = HorizontalAlignment;
    S->VerticalAlignment = VerticalAlignment;
}

void UBorder::SetBrushFromTexture(UTexture2D* Texture)
{
    Background.SetResourceObject(Texture);
    // A null texture still reaches the brush, but ImageSize keeps its last value.
    if (Texture) Background.ImageSize = FVector2D(Texture->GetSizeX(), Texture->GetSizeY());
}

void UBorder::SetPadding(const FMargin& InPadding)
{
    Padding = InPadding;
    // With no child the cast gives null and only the border's copy changes, which OnSlotAdded
    // applies later.
    if (UBorderSlot* S = Cast<UBorderSlot>(GetContentSlot())) S->Padding = InPadding;
}

FMargin UBorder::GetPadding() const
{
    return Padding;
}

void UBorder::SetHorizontalAlignment(EHorizontalAlignment InAlignment)
{
    HorizontalAlignment = InAlignment;
    if (UBorderSlot* S = Cast<UBorderSlot>(GetContentSlot())) S->HorizontalAlignment = InAlignment;
}

void UBorder::SetVerticalAlignment(EVerticalAlignment InAlignment)
{
    VerticalAlignment = InAlignment;
    if (UBorderSlot* S = Cast<UBorderSlot>(GetContentSlot())) S->VerticalAlignment = InAlignment;
}

FVector2D UBorder::ComputeDesiredSize(float LayoutScale) const
{
    // The scale covers the padding as well as the child: a padded size of 108 by 24 with a scale
    // of (2, 1) gives 216 by 24.
    return GetContentDesiredSizeWithPadding() * DesiredSizeScale;
}

void UBorder::ArrangeChildren(const FGeometry& MyGeometry)
{
    ArrangeContent(MyGeometry, FVector2D(0, 0), MyGeometry.GetLocalSize());
}

int32 UBorder::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       bool bParentEnabled)
{
    const FLinearColor Tint = Background.TintColor.GetColor(InWidgetStyle) * BrushColor * InWidgetStyle.GetColorAndOpacityTint();
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Background,
                               bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect, Tint);
    // The child's colour is blended into a copy after the brush is drawn, so
    // ContentColorAndOpacity tints the child and never the background.
    FWidgetStyle Style = InWidgetStyle;
    Style.BlendColorAndOpacityTint(ContentColorAndOpacity);
    return PaintChildren(Args, MyCullingRect, OutDrawElements, LayerId + 1, Style, bParentEnabled);
}
