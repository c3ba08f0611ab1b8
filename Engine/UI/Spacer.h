#pragma once
// USpacer: empty space of a given size.
#include "Engine/UI/Widget.h"

class USpacer : public UWidget
{
    KP_CLASS(USpacer, UWidget)

public:
    FVector2D Size = FVector2D(1, 1);

    void SetSize(FVector2D InSize) { Size = InSize; }
    FVector2D GetSize() const { return Size; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScale) const override { return Size; }
};
