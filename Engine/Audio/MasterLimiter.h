#pragma once
// The last stage of the mix: a look-ahead peak limiter on the master that keeps every sample below its
// ceiling by turning the whole mix down for a moment where the sounds add up past it (thunder over a
// storm's rain and wind), and leaves a mix below the ceiling as it is, only delayed by the look-ahead.
// The gain never rises above 1, so no sound is made louder or quieter than its own volume asks while
// there is headroom. No allocation while it runs: its buffers are fixed in size.
#include "Engine/Core/CoreTypes.h"

class FMasterLimiter
{
public:
    // The highest sample the limiter lets out (about -0.9 dB under full scale).
    static constexpr float Ceiling = 0.9f;
    // Frames of look-ahead at 48 kHz (2 ms): how soon before a peak the gain starts to fall.
    static constexpr int32 LookAheadFrames = 96;

    // ReleaseSeconds: how long the gain takes to come most of the way back (63 %) after a peak.
    explicit FMasterLimiter(float SampleRate = 48000.f, float ReleaseSeconds = 0.12f);

    // Limits Frames interleaved stereo frames in place (the output is the input LookAheadFrames earlier).
    void Process(float* Stereo, int32 Frames);
    // Back to silence and full gain (a new device or a new stream).
    void Reset();
    // The gain applied to the last frame put out (1: nothing taken off).
    float GetCurrentGain() const { return LastGain; }

private:
    // The gain that brings one frame's louder channel down to the ceiling.
    static float RequiredGain(float Left, float Right);

    float ReleaseStep = 0.f;
    // Delay line of the frames waiting to go out, and their smoothed gains.
    float Delayed[LookAheadFrames * 2] = {};
    float Held[LookAheadFrames] = {};
    int32 Cursor = 0;
    // Sliding minimum of the required gains over the look-ahead and the frame going out (a queue of frame
    // numbers whose gains rise from front to back), kept in a ring one longer than the look-ahead.
    static constexpr int32 MinCapacity = LookAheadFrames + 1;
    float MinGain[MinCapacity] = {};
    int64 MinFrame[MinCapacity] = {};
    int32 MinFront = 0;
    int32 MinCount = 0;
    int64 FrameNumber = 0;
    // The release envelope, and the running sum of the held gains the output gain averages.
    float Envelope = 1.f;
    double HeldSum = double(LookAheadFrames);
    float LastGain = 1.f;
};
