#pragma once
// What a camera sees from: the point of view a view target gives the camera manager.
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Vector.h"

struct FMinimalViewInfo
{
    FVector Location = FVector(0, 0, 0);
    FRotator Rotation = FRotator(0, 0, 0);
    float FOV = 90.f;
    float AspectRatio = 1.777778f;
    bool Equals(const FMinimalViewInfo& O) const { return Location == O.Location && Rotation == O.Rotation && FOV == O.FOV; }
};

enum EViewTargetBlendFunction : uint8
{
    VTBlend_Linear,
    VTBlend_Cubic,
    VTBlend_EaseIn,
    VTBlend_EaseOut,
    VTBlend_PreBlended,
    VTBlend_MAX
};

struct FViewTargetTransitionParams
{
    float BlendTime = 0.f;
    EViewTargetBlendFunction BlendFunction = VTBlend_Cubic;
    // Ease-in and ease-out: the power of the curve.
    float BlendExp = 2.f;
    // The outgoing view stays where it was when the blend began.
    bool bLockOutgoing = false;

    // The share of the new view at TimePct (0..1) of the blend: linear, smooth (cubic), slow then fast
    // (ease-in), fast then slow (ease-out); pre-blended views are taken as they come (linear).
    float GetBlendAlpha(float TimePct) const;
};
