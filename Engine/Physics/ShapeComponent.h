#pragma once
// Base of the simple collision shapes (sphere, box, capsule): overlap-all-dynamic by default, with a
// colour for debug drawing.
#include "Engine/Core/Math/Color.h"
#include "Engine/Physics/PrimitiveComponent.h"

class UShapeComponent : public UPrimitiveComponent
{
    KP_CLASS(UShapeComponent, UPrimitiveComponent)

public:
    UShapeComponent();

    FColor ShapeColor = FColor(223, 149, 157, 255);
    // Outline thickness where the shape is drawn.
    float LineThickness = 0.f;
    bool bDrawOnlyIfSelected = false;

protected:
    // After a size change: rebuild the body and, when asked and registered, refresh overlaps now.
    void ShapeChanged(bool bUpdateOverlaps);
};
