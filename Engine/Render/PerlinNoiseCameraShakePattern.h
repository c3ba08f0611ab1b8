#pragma once
// A shake of smooth noise on each location and rotation axis and the field of view.
#include "Engine/Render/CameraShakePattern.h"

struct FPerlinNoiseShaker
{
    float Amplitude = 1.f;
    float Frequency = 1.f;
};

class UPerlinNoiseCameraShakePattern : public UCameraShakePattern
{
    KP_CLASS(UPerlinNoiseCameraShakePattern, UCameraShakePattern)

public:
    float LocationAmplitudeMultiplier = 1.f;
    float LocationFrequencyMultiplier = 1.f;
    FPerlinNoiseShaker X, Y, Z;
    float RotationAmplitudeMultiplier = 1.f;
    float RotationFrequencyMultiplier = 1.f;
    FPerlinNoiseShaker Pitch, Yaw, Roll;
    FPerlinNoiseShaker FOV = {0.f, 1.f};

    FCameraShakeOffset Evaluate(float Time) const override;
    void StartShake(uint32 Seed) override;

    // Smooth gradient noise in [-1, 1], zero at whole numbers.
    static float Noise1D(float T, uint32 Seed);

private:
    float Phases[7] = {0, 0, 0, 0, 0, 0, 0};
    uint32 NoiseSeed = 0;
};
