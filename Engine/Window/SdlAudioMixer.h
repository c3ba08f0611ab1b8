#pragma once
// Plays a world's active sounds through SDL audio: each sound the audio device lists becomes a voice
// mixed at its final volume (component, fades, parameters, sound classes and mixes already applied
// there) and pitch, panned by where it is from the listener. A sound's samples come from the file beside
// its content path ("/Game/SFX/Horn" -> Content/SFX/Horn.ogg or .wav), decoded once and kept, or for a
// long one read from its file as it plays (the frame's update decodes ahead, the mix reads behind); a
// sound with no file plays silence for as long as the device keeps it.
#include "Engine/Audio/MasterLimiter.h"
#include "Engine/Audio/SoundFileCache.h"
#include "Engine/Core/Array.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Templates.h"

class UWorld;

struct FMixVoice
{
    const void* Id = nullptr;
    int32 PlayId = 0;
    // The sound's own samples at their own rate (null: silence, or not decoded yet), or for a long sound
    // the stream that reads its file as it plays.
    TSharedPtr<const FSoundFileData> Samples;
    TSharedPtr<FSoundStream> Stream;
    // Frames into the samples (into the stream: frames since its start point).
    double Position = 0.0;
    // Volume and pitch move from where they are to their targets across each block.
    float Volume = 0.f;
    float TargetVolume = 1.f;
    float Pitch = 1.f;
    float TargetPitch = 1.f;
    // Share of the left channel (0.5 in the middle), also gliding.
    float Pan = 0.5f;
    float TargetPan = 0.5f;
    // One-pole low-pass coefficient (1: open) and its state per channel.
    float LowPass = 1.f;
    float LowPassState[2] = {0.f, 0.f};
    bool bLooping = false;
    bool bFinished = false;
    bool HasSound() const { return Samples || Stream; }
};

class FSdlAudioMixer
{
public:
    static constexpr int32 SampleRate = 48000;

    ~FSdlAudioMixer() { Close(); }
    // False (and silent) when no audio device opens. Opening checks the sounds' files and starts
    // decoding them.
    bool Open();
    void Close();
    bool IsOpen() const { return Device != 0; }

    // Takes this frame's active sounds of the world, heard from the camera the window draws from (the
    // world's listener).
    void Update(const UWorld* World, const FVector& ListenerLocation, const FRotator& ListenerRotation);
    int32 GetNumVoices() const { return Voices.Num(); }

    // Adds the voices into Out (stereo frames at SampleRate), gliding each voice's volume, pitch and pan
    // to their targets across the block, then limits the sum through Limiter (what the device plays) or,
    // without one, clamps it. A looping voice wraps round its end (reading across the seam); a voice past
    // its end is marked finished. A stream's voice plays what its stream has decoded and gives back what
    // it has played; short of samples it waits in silence.
    static void MixVoices(TArray<FMixVoice>& Voices, float* Out, int32 Frames, FMasterLimiter* Limiter = nullptr);

private:
    static void Callback(void* User, unsigned char* Stream, int Length);

    unsigned Device = 0;
    TArray<FMixVoice> Voices;
    // The master's limiter, used by the device's thread alone (under its lock).
    FMasterLimiter Limiter;
    FSoundFileCache Files;
};
