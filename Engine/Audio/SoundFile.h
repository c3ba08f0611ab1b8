#pragma once
// A sound's samples, read from the file beside its content path: "/Game/SFX/Vans/SFX_Van_Horn" plays
// Content/SFX/Vans/SFX_Van_Horn.ogg (Ogg Vorbis) or, failing that, SFX_Van_Horn.wav (16-bit or float PCM).
#include "Engine/Core/Array.h"
#include "Engine/Core/String.h"

struct FSoundFileData
{
    int32 SampleRate = 0;
    int32 NumChannels = 0;
    // Interleaved, -1..1.
    TArray<float> Samples;

    int64 GetNumFrames() const { return NumChannels > 0 ? int64(Samples.Num()) / NumChannels : 0; }
    float GetDuration() const { return SampleRate > 0 ? float(double(GetNumFrames()) / SampleRate) : 0.f; }
};

class FSoundFile
{
public:
    // The file a sound path plays: the .ogg when there is one, else the .wav when there is one, else the
    // .ogg it would be (empty for a path outside /Game/).
    static FString FindFor(const FString& SoundPath);
    // Decodes a whole file; false with a reason when it is missing or cannot be read.
    static bool Load(const FString& File, FSoundFileData& OutData, FString* OutError = nullptr);
    // Reads only what the file says of itself (rate, channels, length): cheap, for a check at start-up.
    static bool ReadInfo(const FString& File, int32& OutSampleRate, int32& OutNumChannels, int64& OutNumFrames,
                         FString* OutError = nullptr);
    // Makes a loop's end lead smoothly into its start: a lossy file's last and first samples miss by the
    // codec's error, which would click at each pass; the miss is taken up by a ramp over the last 10 ms.
    static void SmoothLoopSeam(FSoundFileData& Data);
    // Reads PCM WAV bytes (16-bit integer or 32-bit float, any channel count).
    static bool ParseWav(const TArray<uint8>& Bytes, FSoundFileData& OutData, bool bHeaderOnly, int64& OutNumFrames,
                         FString* OutError);
};
