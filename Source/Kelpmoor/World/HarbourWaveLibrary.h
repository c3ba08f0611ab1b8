#pragma once
// The game's one wave formula: four travelling sine waves whose strength follows the weather's wind.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Object/Object.h"

class UHarbourWaveLibrary : public UObject
{
    KP_CLASS(UHarbourWaveLibrary, UObject)

public:
    // The surface's height above its rest level at a world point, cm; 0 for a strength of 0 or less.
    static float GetWaveHeight(const UObject* WorldContextObject, const FVector2D& WorldXY, float Scale);
    // The same with the surface's slope (its 2D gradient).
    static float GetWaveHeightAndSlope(const UObject* WorldContextObject, const FVector2D& WorldXY, float Scale,
                                       FVector2D& OutSlope);
    // 0.6 in calm weather up to 1.4 in full wind; 0.6 without weather.
    static float GetWindFactor(const UObject* WorldContextObject);
    // The weather's wind, 0..1 (0 without weather).
    static float GetWind(const UObject* WorldContextObject);
};
