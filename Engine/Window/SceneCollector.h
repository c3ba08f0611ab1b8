#pragma once
// Reads a world's presentation objects into the frame the window draws: no GPU work, so tests can
// check what would be drawn.
#include "Engine/Window/SceneFrame.h"

class UWorld;

class FSceneCollector
{
public:
    // The player's camera view (or a default one overlooking the origin), everything visible from it,
    // and the world's lighting.
    static void Collect(const UWorld* World, FSceneFrame& Out);
    // The sky's colour for a sun at this elevation (radians above the horizon).
    static FLinearColor SkyColorForSun(double SunElevation, const FLinearColor& Rayleigh, const FLinearColor& Luminance);
    // 1 by day, 0 at night, smooth through dusk and dawn.
    static float DaylightForSun(double SunElevation);
};
