#pragma once
// A box of half extents BoxExtent (scaled per axis by the component's scale).
#include "Engine/Physics/ShapeComponent.h"

class UBoxComponent : public UShapeComponent
{
    KP_CLASS(UBoxComponent, UShapeComponent)

public:
    FVector BoxExtent = FVector(32, 32, 32);

    void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true);
    FVector GetUnscaledBoxExtent() const { return BoxExtent; }
    FVector GetScaledBoxExtent() const { return BoxExtent * GetComponentScale().GetAbs(); }
    FCollisionShapeDesc GetCollisionShapeDesc() const override { return FCollisionShapeDesc::MakeBox(BoxExtent); }
};
