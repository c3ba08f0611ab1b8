/*
 * Registers the box component and stores half extents without sign: (-10, 5, 5) becomes (10, 5,
 * 5).
 */
#include "Engine/Physics/BoxComponent.h"

KP_BEGIN_CLASS(UBoxComponent)
KP_PROPERTY(BoxExtent, Editable)
KP_END_CLASS()

void UBoxComponent::SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps)
{
    BoxExtent = InBoxExtent.GetAbs();
    ShapeChanged(bUpdateOverlaps);
}
