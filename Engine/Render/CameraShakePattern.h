#pragma once
// One motion a camera shake plays: offsets to location (in camera space), rotation and field of view
// for a given time into the shake, before blending and scale. Duration 0 plays until stopped.
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Object/Object.h"

struct FCameraShakeOffset
{
    FVector Location = FVector::ZeroVector;
    FRotator Rotation = FRotator::ZeroRotator;
    float FOV = 0.f;
};

class UCameraShakePattern : public UObject
{
    KP_CLASS(UCameraShakePattern, UObject)

public:
    float Duration = 1.f;
    float BlendInTime = 0.2f;
    float BlendOutTime = 0.2f;

    virtual FCameraShakeOffset Evaluate(float Time) const { return FCameraShakeOffset(); }
    // Random phases for a new play.
    virtual void StartShake(uint32 Seed) {}
};
