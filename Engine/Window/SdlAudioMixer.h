#pragma once
// Plays a world's active sounds through SDL audio: each sound the audio device lists becomes a voice
// mixed at its final volume (component, fades, sound classes and mixes already applied there). A
// sound's samples come from a WAV file beside its content path ("/Game/SFX/Horn" ->
// Content/SFX/Horn.wav); a sound with no file plays silence for as long as the device keeps it.
#include "Engine/Core/Array.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"

class USoundBase;
class UWorld;

struct FMixVoice
{
    const void* Id = nullptr;
    // Interleaved stereo samples at the device rate (null: silence).
    TSharedPtr<TArray<float>> Samples;
    double Position = 0.0;
    float Volume = 0.f;
    float TargetVolume = 1.f;
    float Pitch = 1.f;
    bool bLooping = false;
    bool bFinished = false;
};

class FSdlAudioMixer
{
public:
    static constexpr int32 SampleRate = 48000;

    ~FSdlAudioMixer() { Close(); }
    // False (and silent) when no audio device opens.
    bool Open();
    void Close();
    bool IsOpen() const { return Device != 0; }

    // Takes this frame's active sounds of the world.
    void Update(const UWorld* World);
    int32 GetNumVoices() const { return Voices.Num(); }

    // Adds the voices into Out (stereo frames), moving each voice's volume to its target across the
    // block and clamping the result. Voices past their end are marked finished.
    static void MixVoices(TArray<FMixVoice>& Voices, float* Out, int32 Frames);
    // The file a sound's samples are read from.
    static FString WaveFileFor(const FString& SoundPath);

private:
    static void Callback(void* User, unsigned char* Stream, int Length);
    TSharedPtr<TArray<float>> LoadSamples(const USoundBase* Sound);

    unsigned Device = 0;
    TArray<FMixVoice> Voices;
    TMap<const void*, TSharedPtr<TArray<float>>> SampleCache;
};
