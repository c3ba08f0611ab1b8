#pragma once
// The game viewport's size in pixels and its DPI scale: set by the window back end (or a test), read by
// projection, widget layout and screenshots. Headless it is 1920 x 1080 at scale 1.
#include "Engine/Core/Math/IntPoint.h"
#include "Engine/Core/Math/Vector2D.h"

struct FViewportState
{
    FIntPoint Size = FIntPoint(1920, 1080);
    float DPIScale = 1.f;

    FVector2D GetSizeVector() const { return FVector2D(double(Size.X), double(Size.Y)); }
    // The size in layout units (pixels divided by the DPI scale).
    FVector2D GetScaledSize() const;

    static FViewportState& Get();
    // Back to the headless default.
    static void Reset();
};
