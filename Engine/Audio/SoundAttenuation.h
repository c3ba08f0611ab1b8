#pragma once
// How a located sound fades with distance from the listener.
#include "Engine/Core/Math/Vector.h"
#include "Engine/Object/Object.h"

enum class EAttenuationShape : uint8
{
    Sphere,
    Capsule,
    Box,
    Cone
};

enum class EAttenuationDistanceModel : uint8
{
    Linear,
    Logarithmic,
    Inverse,
    LogReverse,
    NaturalSound,
    Custom
};

struct FSoundAttenuationSettings
{
    bool bAttenuate = true;
    bool bSpatialize = true;
    EAttenuationDistanceModel DistanceAlgorithm = EAttenuationDistanceModel::Linear;
    EAttenuationShape AttenuationShape = EAttenuationShape::Sphere;
    // Full volume inside this radius (for a sphere, its radius).
    FVector AttenuationShapeExtents = FVector(400, 0, 0);
    // Distance over which the volume falls from full to silent, beyond the inner radius.
    float FalloffDistance = 3600.f;
    // Volume at and past the end of the falloff.
    float dBAttenuationAtMax = -60.f;

    float GetInnerRadius() const { return float(AttenuationShapeExtents.X); }
    void SetInnerRadius(float Radius) { AttenuationShapeExtents.X = Radius; }
    // The gain (0..1) at a distance from the sound.
    float Evaluate(float Distance) const;
};

class USoundAttenuation : public UObject
{
    KP_CLASS(USoundAttenuation, UObject)

public:
    FSoundAttenuationSettings Attenuation;
};
