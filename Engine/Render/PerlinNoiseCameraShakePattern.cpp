/*
 * Seven channels (three location axes, three rotation axes and the field of view) each sample
 * one-dimensional noise at their own phase and seed, so they move independently. StartShake draws
 * the phases and stores the seed that Evaluate reads, so it should run first. Evaluate changes
 * nothing, so a given seed and time repeat the same offset.
 */
#include "Engine/Render/PerlinNoiseCameraShakePattern.h"

#include "Engine/Core/Math/RandomStream.h"

KP_IMPLEMENT_CLASS(UPerlinNoiseCameraShakePattern)

namespace
{
// Hashes a cell and seed into a repeatable slope. The low 16 bits, 0 to 65535, map onto -1 to 1.
float Gradient(int32 Cell, uint32 Seed)
{
    uint32 H = uint32(Cell) * 0x9E3779B1u ^ (Seed * 0x85EBCA77u);
    H ^= H >> 15;
    H *= 0x2C1B3C6Du;
    H ^= H >> 12;
    return float(H & 0xFFFF) / 32767.5f - 1.f;
}
} // namespace

float UPerlinNoiseCameraShakePattern::Noise1D(float T, uint32 Seed)
{
    // Rounding down, not towards zero, keeps F in range for negative input: -0.25 gives cell -1
    // and F 0.75.
    const int32 Cell = int32(std::floor(T));
    const float F = T - float(Cell);
    // Each slope is multiplied by the distance from its own end of the cell, which makes the noise
    // zero at whole numbers. At F = 0.5 the fade is also 0.5, so both ends count equally.
    const float A = Gradient(Cell, Seed) * F;
    const float B = Gradient(Cell + 1, Seed) * (F - 1.f);
    const float Fade = F * F * F * (F * (F * 6.f - 15.f) + 10.f);
    // Gradient noise peaks near 0.5; scale to reach about [-1, 1].
    return FMath::Clamp((A + (B - A) * Fade) * 2.f, -1.f, 1.f);
}

void UPerlinNoiseCameraShakePattern::StartShake(uint32 Seed)
{
    FRandomStream Stream(static_cast<int32>(Seed));
    for (float& Phase : Phases)
        Phase = Stream.FRand() * 100.f;
    NoiseSeed = Seed;
}

FCameraShakeOffset UPerlinNoiseCameraShakePattern::Evaluate(float Time) const
{
    auto Shake = [&](const FPerlinNoiseShaker& S, float AmpMul, float FreqMul, int32 Axis)
    {
        // Frequency scales the time but not the phase, so changing it leaves the starting point
        // alone.
        return S.Amplitude * AmpMul * Noise1D(Phases[Axis] + Time * S.Frequency * FreqMul, NoiseSeed + uint32(Axis));
    };
    FCameraShakeOffset Out;
    Out.Location = FVector(Shake(X, LocationAmplitudeMultiplier, LocationFrequencyMultiplier, 0),
                           Shake(Y, LocationAmplitudeMultiplier, LocationFrequencyMultiplier, 1),
                           Shake(Z, LocationAmplitudeMultiplier, LocationFrequencyMultiplier, 2));
    Out.Rotation = FRotator(Shake(Pitch, RotationAmplitudeMultiplier, RotationFrequencyMultiplier, 3),
                            Shake(Yaw, RotationAmplitudeMultiplier, RotationFrequencyMultiplier, 4),
                            Shake(Roll, RotationAmplitudeMultiplier, RotationFrequencyMultiplier, 5));
    Out.FOV = Shake(FOV, 1.f, 1.f, 6);
    return Out;
}
