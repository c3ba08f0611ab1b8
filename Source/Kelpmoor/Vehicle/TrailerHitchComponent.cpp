#include "Kelpmoor/Vehicle/TrailerHitchComponent.h"

#include "Engine/Core/Math/MathUtility.h"

KP_IMPLEMENT_CLASS(UTrailerHitchComponent)

float UTrailerHitchComponent::WheelRadiusFromBounds(bool bHasMesh, float BoundsRadius, float Scale)
{
    return bHasMesh ? FMath::Max(BoundsRadius * Scale, 5.f) : 50.f;
}
