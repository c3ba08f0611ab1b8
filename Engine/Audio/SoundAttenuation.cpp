/*
 * Turns a distance into a gain: full inside the inner radius, then falling along the chosen curve
 * until it is silent at the end of the falloff.
 */
#include "Engine/Audio/SoundAttenuation.h"
#include "Engine/Core/Math/MathUtility.h"

#include <cmath>

KP_IMPLEMENT_CLASS(USoundAttenuation)

float FSoundAttenuationSettings::Evaluate(float Distance) const
{
    if (!bAttenuate) return 1.f;
    const float Inner = FMath::Max(0.f, GetInnerRadius());
    if (Distance <= Inner) return 1.f;
    // Guards the division below: without a falloff, the sound cuts off right at the radius.
    if (FalloffDistance <= 0.f) return 0.f;
    const float Alpha = FMath::Clamp((Distance - Inner) / FalloffDistance, 0.f, 1.f);
    switch (DistanceAlgorithm)
    {
    case EAttenuationDistanceModel::Logarithmic:
    case EAttenuationDistanceModel::NaturalSound:
    {
        // Falls in decibels, linearly over the falloff, to dBAttenuationAtMax.
        const float Db = dBAttenuationAtMax * Alpha;
        // With -60 dB at the end, halfway gives -30 dB, a gain of about 0.032.
        return Alpha >= 1.f ? 0.f : std::pow(10.f, Db / 20.f);
    }
    case EAttenuationDistanceModel::Inverse:
        return Alpha >= 1.f ? 0.f : FMath::Clamp(0.02f / FMath::Max(Alpha, 0.02f), 0.f, 1.f);
    case EAttenuationDistanceModel::LogReverse:
        // Stays loud for long: Alpha 0.9 still gives 0.5. The floor keeps the logarithm finite.
        return Alpha >= 1.f ? 0.f : FMath::Clamp(1.f + std::log10(FMath::Max(1.f - Alpha, 1.e-4f)) * 0.5f, 0.f, 1.f);
    case EAttenuationDistanceModel::Linear:
    case EAttenuationDistanceModel::Custom:
    default:
        return 1.f - Alpha;
    }
}
