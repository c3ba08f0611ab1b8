#include "Engine/Physics/BoxComponent.h"

KP_IMPLEMENT_CLASS(UBoxComponent)

void UBoxComponent::SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps)
{
    BoxExtent = InBoxExtent.GetAbs();
    ShapeChanged(bUpdateOverlaps);
}
