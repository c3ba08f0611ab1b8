/*
 * Evaluates a camera shake from seven independent oscillators: three for location, three for
 * rotation, one for field of view. StartShake fixes a phase offset per oscillator and the noise
 * seed, and EvaluatePattern then computes the offset from time and that state alone. Index 0 to 6
 * must mean the same oscillator in both methods.
 */
#include "Engine/Render/LegacyCameraShake.h"

#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Render/PerlinNoiseCameraShakePattern.h"

KP_IMPLEMENT_CLASS(ULegacyCameraShake)

void ULegacyCameraShake::StartShake(float Scale, ECameraShakePlaySpace InPlaySpace, FRotator InUserPlaySpaceRot, uint32 Seed)
{
    // GetDuration reports 0 for a negative duration as well as a zero one, so the zero case is
    // told apart at the end of this method.
    Super::StartShake(Scale, InPlaySpace, InUserPlaySpaceRot, Seed);
    FRandomStream Stream(static_cast<int32>(Seed));
    const FFOscillator* All[7] = {&LocOscillation.X, &LocOscillation.Y, &LocOscillation.Z, &RotOscillation.Pitch,
                                  &RotOscillation.Yaw, &RotOscillation.Roll, &FOVOscillation};
    // Only random-offset oscillators draw from the stream, so switching one to EOO_OffsetZero
    // shifts the draws of those after it.
    for (int32 I = 0; I < 7; ++I)
        Offsets[I] = All[I]->InitialOffset == EOO_OffsetRandom ? Stream.FRand() * UE_TWO_PI : 0.f;
    NoiseSeed = Seed;
    // Only a negative duration oscillates until stopped; a zero one has nothing to play.
    if (OscillationDuration == 0.f)
        StopShake(true);
}

FCameraShakeOffset ULegacyCameraShake::EvaluatePattern(float Time) const
{
    auto Osc = [&](const FFOscillator& O, int32 Axis)
    {
        if (O.Amplitude == 0.f)
            return 0.f;
        // Noise takes the phase without the 2*pi factor, and adding the axis to the seed gives
        // each axis its own.
        if (O.Waveform == EOscillatorWaveform::PerlinNoise)
            return O.Amplitude * UPerlinNoiseCameraShakePattern::Noise1D(Offsets[Axis] + Time * O.Frequency, NoiseSeed + uint32(Axis));
        // Frequency is in cycles per unit of Time: amplitude 10, frequency 2, offset 0 at time
        // 0.125 gives 10 * sin(pi/2) = 10.
        return O.Amplitude * std::sin(Offsets[Axis] + Time * O.Frequency * UE_TWO_PI);
    };
    FCameraShakeOffset Out;
    Out.Location = FVector(Osc(LocOscillation.X, 0), Osc(LocOscillation.Y, 1), Osc(LocOscillation.Z, 2));
    Out.Rotation = FRotator(Osc(RotOscillation.Pitch, 3), Osc(RotOscillation.Yaw, 4), Osc(RotOscillation.Roll, 5));
    Out.FOV = Osc(FOVOscillation, 6);
    return Out;
}
