#pragma once
// The classic oscillating shake: a sine (or noise) oscillator per location and rotation axis and the
// field of view, over OscillationDuration with blend in and out.
#include "Engine/Render/CameraShakeBase.h"

enum EInitialOscillatorOffset : uint8
{
    EOO_OffsetRandom,
    EOO_OffsetZero
};

enum class EOscillatorWaveform : uint8
{
    SineWave,
    PerlinNoise
};

struct FFOscillator
{
    float Amplitude = 0.f;
    float Frequency = 1.f;
    EInitialOscillatorOffset InitialOffset = EOO_OffsetRandom;
    EOscillatorWaveform Waveform = EOscillatorWaveform::SineWave;
};

struct FROscillator
{
    FFOscillator Pitch, Yaw, Roll;
};

struct FVOscillator
{
    FFOscillator X, Y, Z;
};

class ULegacyCameraShake : public UCameraShakeBase
{
    KP_CLASS(ULegacyCameraShake, UCameraShakeBase)

public:
    // Negative plays until stopped.
    float OscillationDuration = 0.f;
    float OscillationBlendInTime = 0.1f;
    float OscillationBlendOutTime = 0.2f;
    FROscillator RotOscillation;
    FVOscillator LocOscillation;
    FFOscillator FOVOscillation;

    void StartShake(float Scale, ECameraShakePlaySpace InPlaySpace, FRotator InUserPlaySpaceRot, uint32 Seed) override;

protected:
    FCameraShakeOffset EvaluatePattern(float Time) const override;
    float GetDuration() const override { return OscillationDuration < 0.f ? 0.f : OscillationDuration; }
    float GetBlendInTime() const override { return OscillationBlendInTime; }
    float GetBlendOutTime() const override { return OscillationBlendOutTime; }

private:
    float Offsets[7] = {0, 0, 0, 0, 0, 0, 0};
    uint32 NoiseSeed = 0;
};
