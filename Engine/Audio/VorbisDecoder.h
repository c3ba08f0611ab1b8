#pragma once
// Ogg Vorbis files through stb_vorbis: decoded whole, or held open and read a block at a time.
#include "Engine/Audio/SoundFile.h"

class FVorbisDecoder
{
public:
    static bool Decode(const FString& File, FSoundFileData& OutData, FString* OutError);
    static bool DecodeMemory(const TArray<uint8>& Bytes, FSoundFileData& OutData, FString* OutError);
    static bool ReadInfo(const FString& File, int32& OutSampleRate, int32& OutNumChannels, int64& OutNumFrames,
                         FString* OutError);

    FVorbisDecoder() = default;
    ~FVorbisDecoder() { Close(); }
    FVorbisDecoder(const FVorbisDecoder&) = delete;
    FVorbisDecoder& operator=(const FVorbisDecoder&) = delete;

    // False with a reason when the data is not Ogg Vorbis or says it holds no samples. OpenMemory reads
    // the bytes where they are: they must outlive the decoder.
    bool OpenFile(const FString& File, FString* OutError);
    bool OpenMemory(const TArray<uint8>& Bytes, FString* OutError);
    void Close();
    int32 GetSampleRate() const { return SampleRate; }
    int32 GetNumChannels() const { return NumChannels; }
    // As the file's last page says.
    int64 GetNumFrames() const { return NumFrames; }
    // Up to MaxFrames interleaved frames from where it is; 0 at the end (or on damaged data).
    int32 Read(float* Out, int32 MaxFrames);
    bool Seek(int64 Frame);

private:
    bool Opened(void* Handle, int Error, FString* OutError);
    static bool DecodeOpen(FVorbisDecoder& Decoder, FSoundFileData& OutData, FString* OutError);

    void* Vorbis = nullptr;
    int32 SampleRate = 0;
    int32 NumChannels = 0;
    int64 NumFrames = 0;
};
