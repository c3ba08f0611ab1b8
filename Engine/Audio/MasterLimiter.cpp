#include "Engine/Audio/MasterLimiter.h"

#include <cmath>

FMasterLimiter::FMasterLimiter(float SampleRate, float ReleaseSeconds)
{
    const double Frames = double(SampleRate > 1.f ? SampleRate : 1.f) * double(ReleaseSeconds > 1e-4f ? ReleaseSeconds : 1e-4f);
    ReleaseStep = float(1.0 - std::exp(-1.0 / Frames));
    Reset();
}

void FMasterLimiter::Reset()
{
    for (float& Sample : Delayed) Sample = 0.f;
    for (float& Gain : Held) Gain = 1.f;
    Cursor = 0;
    MinFront = 0;
    MinCount = 0;
    FrameNumber = 0;
    Envelope = 1.f;
    HeldSum = double(LookAheadFrames);
    LastGain = 1.f;
}

float FMasterLimiter::RequiredGain(float Left, float Right)
{
    const float Peak = std::fmax(std::fabs(Left), std::fabs(Right));
    return Peak > Ceiling ? Ceiling / Peak : 1.f;
}

void FMasterLimiter::Process(float* Stereo, int32 Frames)
{
    for (int32 F = 0; F < Frames; ++F)
    {
        float* Frame = Stereo + size_t(F) * 2;
        // A mix gone wrong (a sound file of nonsense) is silenced, not let through.
        if (!std::isfinite(Frame[0])) Frame[0] = 0.f;
        if (!std::isfinite(Frame[1])) Frame[1] = 0.f;

        // The lowest gain any frame from the one going out now to this new one needs.
        while (MinCount > 0 && MinFrame[MinFront] < FrameNumber - LookAheadFrames)
        {
            MinFront = (MinFront + 1) % MinCapacity;
            --MinCount;
        }
        const float Required = RequiredGain(Frame[0], Frame[1]);
        while (MinCount > 0 && MinGain[(MinFront + MinCount - 1) % MinCapacity] >= Required) --MinCount;
        const int32 Back = (MinFront + MinCount) % MinCapacity;
        MinGain[Back] = Required;
        MinFrame[Back] = FrameNumber;
        ++MinCount;
        const float Hold = MinGain[MinFront];

        // Down at once to what the window needs, back up slowly; averaged over the look-ahead, so the
        // gain glides down across it and is at most what each frame in it needs when that frame goes out.
        Envelope = std::fmin(Hold, Envelope + (1.f - Envelope) * ReleaseStep);
        HeldSum += double(Envelope) - double(Held[Cursor]);
        Held[Cursor] = Envelope;
        const float Gain = std::fmin(float(HeldSum / double(LookAheadFrames)), 1.f);

        const float OutLeft = Delayed[Cursor * 2] * Gain;
        const float OutRight = Delayed[Cursor * 2 + 1] * Gain;
        Delayed[Cursor * 2] = Frame[0];
        Delayed[Cursor * 2 + 1] = Frame[1];
        // Rounding alone could reach past the ceiling by a hair.
        Frame[0] = std::fmax(-Ceiling, std::fmin(Ceiling, OutLeft));
        Frame[1] = std::fmax(-Ceiling, std::fmin(Ceiling, OutRight));
        LastGain = Gain;
        Cursor = (Cursor + 1) % LookAheadFrames;
        ++FrameNumber;
    }
}
