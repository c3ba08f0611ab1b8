/*
 * Computes how strongly a light is drawn at a given camera distance.
 */
#include "Engine/Render/LightComponent.h"
#include "Engine/Core/Math/MathUtility.h"

KP_IMPLEMENT_CLASS(ULightComponent)

float ULightComponent::GetDistanceFade(double Distance) const
{
    if (MaxDrawDistance <= 0.f) return 1.f;
    if (Distance >= MaxDrawDistance) return 0.f;
    // A range longer than the draw distance is cut to it, so the fade then starts at the camera.
    const float Range = FMath::Min(MaxDistanceFadeRange, MaxDrawDistance);
    if (Range <= 0.f) return 1.f;
    // With draw distance 1000 and range 200, distance 900 gives (1000 - 900) / 200 = 0.5.
    return FMath::Clamp(static_cast<float>((MaxDrawDistance - Distance) / Range), 0.f, 1.f);
}
