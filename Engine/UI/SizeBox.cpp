/*
 * Turns the content's padded desired size into the box's own, each axis by itself, then arranges
 * the content in the whole size granted.
 */
#include "Engine/UI/SizeBox.h"

#include "Engine/UI/SizeBoxSlot.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(USizeBox)

UClass* USizeBox::GetSlotClass() const
{
    return USizeBoxSlot::StaticClass();
}

// An override wins outright, even over the bounds. The maximum is applied after the minimum, so it
// wins when they cross: content 50, minimum 100 and maximum 80 give 80.
static double SizeAxis(double Content, bool bOverride, float Override, bool bMin, float Min, bool bMax, float Max)
{
    if (bOverride) return Override;
    double V = Content;
    if (bMin) V = std::max(V, double(Min));
    if (bMax) V = std::min(V, double(Max));
    return V;
}

FVector2D USizeBox::ComputeDesiredSize(float LayoutScale) const
{
    const FVector2D Content = GetContentDesiredSizeWithPadding();
    return FVector2D(SizeAxis(Content.X, bOverride_WidthOverride, WidthOverride, bOverride_MinDesiredWidth, MinDesiredWidth,
                              bOverride_MaxDesiredWidth, MaxDesiredWidth),
                     SizeAxis(Content.Y, bOverride_HeightOverride, HeightOverride, bOverride_MinDesiredHeight,
                              MinDesiredHeight, bOverride_MaxDesiredHeight, MaxDesiredHeight));
}

void USizeBox::ArrangeChildren(const FGeometry& MyGeometry)
{
    ArrangeContent(MyGeometry, FVector2D(0, 0), MyGeometry.GetLocalSize());
}
