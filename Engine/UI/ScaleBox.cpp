/*
 * Gives its single child its own desired size and a scale factor instead of a stretched size.
 * ArrangeChildren picks the factor from the stretch rule, limits it by direction and records it
 * for GetLastScale. Without a child the last recorded scale stays.
 */
#include "Engine/UI/ScaleBox.h"

#include "Engine/UI/ScaleBoxSlot.h"
#include "Engine/UI/SlateLayout.h"

#include <algorithm>

KP_IMPLEMENT_CLASS(UScaleBox)

UClass* UScaleBox::GetSlotClass() const
{
    return UScaleBoxSlot::StaticClass();
}

FVector2D UScaleBox::ComputeDesiredSize(float LayoutScale) const
{
    const FVector2D Content = GetContentDesiredSizeWithPadding();
    // Only a user-set scale is known before layout; the other rules depend on the space given
    // later.
    return Stretch == EStretch::UserSpecified ? Content * UserSpecifiedScale : Content;
}

void UScaleBox::ArrangeChildren(const FGeometry& MyGeometry)
{
    UWidget* Child = GetContent();
    if (!Child) return;
    const FVector2D Area = MyGeometry.GetLocalSize();
    const FVector2D Desired = Child->GetDesiredSize();
    // Fill resizes the child to the whole area without scaling it, so StretchDirection has no
    // effect.
    if (Stretch == EStretch::Fill)
    {
        LastScale = 1.f;
        ArrangeContent(MyGeometry, FVector2D(0, 0), Area);
        return;
    }
    // An axis with no desired size counts as 1, which avoids a division by zero.
    const double SX = Desired.X > 0.0 ? Area.X / Desired.X : 1.0;
    const double SY = Desired.Y > 0.0 ? Area.Y / Desired.Y : 1.0;
    double Scale = 1.0;
    switch (Stretch)
    {
    // A 100 by 100 child in a 200 by 100 area has ratios 2 and 1: fit takes 1 and shows it whole,
    // fill takes 2 and overflows in height.
    case EStretch::ScaleToFit: Scale = std::min(SX, SY); break;
    case EStretch::ScaleToFitX: Scale = SX; break;
    case EStretch::ScaleToFitY: Scale = SY; break;
    case EStretch::ScaleToFill: Scale = std::max(SX, SY); break;
    case EStretch::UserSpecified: Scale = UserSpecifiedScale; break;
    default: Scale = 1.0; break;
    }
    if (StretchDirection == EStretchDirection::DownOnly) Scale = std::min(Scale, 1.0);
    else if (StretchDirection == EStretchDirection::UpOnly) Scale = std::max(Scale, 1.0);
    // An area of zero size or a user scale of zero or less would give an unusable factor.
    if (Scale <= 0.0) Scale = 1.0;
    LastScale = float(Scale);

    // The child keeps its desired size in its own units and is scaled; alignment places the scaled box.
    const UAlignedSlot* A = Cast<UAlignedSlot>(GetContentSlot());
    const FVector2D Scaled = Desired * Scale;
    FVector2D Offset, Size;
    // Fill alignment is treated as centre, since stretching the scaled box would undo the chosen
    // scale.
    FSlateLayout::AlignChild(Area, Scaled, FMargin(), A ? (A->HorizontalAlignment == HAlign_Fill ? HAlign_Center : A->HorizontalAlignment) : HAlign_Center,
                             A ? (A->VerticalAlignment == VAlign_Fill ? VAlign_Center : A->VerticalAlignment) : VAlign_Center,
                             Offset, Size);
    // Offset comes from the scaled size but the child gets the unscaled one: 100 by 50 fitted into
    // 300 by 300 has scale 3, sits at (0, 75) and is still laid out as 100 by 50.
    Child->ArrangeWidget(MyGeometry.MakeChild(Offset, Desired, float(Scale)));
}
