#include "Engine/Audio/VorbisDecoder.h"
#include "Engine/Core/Math/MathUtility.h"

#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wtype-limits"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

namespace
{
const char* VorbisErrorText(int Error)
{
    switch (Error)
    {
    case VORBIS_file_open_failure: return "cannot be opened";
    case VORBIS_missing_capture_pattern:
    case VORBIS_invalid_first_page:
    case VORBIS_invalid_stream: return "not an Ogg Vorbis file";
    case VORBIS_outofmem: return "out of memory";
    default: return "damaged Ogg Vorbis data";
    }
}

stb_vorbis* Handle(void* Vorbis)
{
    return static_cast<stb_vorbis*>(Vorbis);
}
} // namespace

bool FVorbisDecoder::Opened(void* Opened, int Error, FString* OutError)
{
    Vorbis = Opened;
    if (!Vorbis)
    {
        if (OutError) *OutError = VorbisErrorText(Error);
        return false;
    }
    const stb_vorbis_info Info = stb_vorbis_get_info(Handle(Vorbis));
    SampleRate = int32(Info.sample_rate);
    NumChannels = Info.channels;
    NumFrames = int64(stb_vorbis_stream_length_in_samples(Handle(Vorbis)));
    if (SampleRate <= 0 || NumChannels <= 0 || NumFrames <= 0)
    {
        if (OutError) *OutError = TEXT("holds no samples");
        Close();
        return false;
    }
    return true;
}

bool FVorbisDecoder::OpenFile(const FString& File, FString* OutError)
{
    Close();
    int Error = 0;
    return Opened(stb_vorbis_open_filename(*File, &Error, nullptr), Error, OutError);
}

bool FVorbisDecoder::OpenMemory(const TArray<uint8>& Bytes, FString* OutError)
{
    Close();
    int Error = VORBIS_invalid_stream;
    stb_vorbis* FromMemory = Bytes.Num() > 0 ? stb_vorbis_open_memory(Bytes.GetData(), Bytes.Num(), &Error, nullptr) : nullptr;
    return Opened(FromMemory, Error, OutError);
}

void FVorbisDecoder::Close()
{
    if (Vorbis) stb_vorbis_close(Handle(Vorbis));
    Vorbis = nullptr;
    SampleRate = NumChannels = 0;
    NumFrames = 0;
}

int32 FVorbisDecoder::Read(float* Out, int32 MaxFrames)
{
    if (!Vorbis || MaxFrames <= 0) return 0;
    return FMath::Max(stb_vorbis_get_samples_float_interleaved(Handle(Vorbis), NumChannels, Out, MaxFrames * NumChannels), 0);
}

bool FVorbisDecoder::Seek(int64 Frame)
{
    if (!Vorbis || Frame < 0 || Frame > NumFrames) return false;
    return Frame == 0 ? stb_vorbis_seek_start(Handle(Vorbis)) != 0 : stb_vorbis_seek(Handle(Vorbis), unsigned(Frame)) != 0;
}

bool FVorbisDecoder::ReadInfo(const FString& File, int32& OutSampleRate, int32& OutNumChannels, int64& OutNumFrames,
                              FString* OutError)
{
    FVorbisDecoder Decoder;
    if (!Decoder.OpenFile(File, OutError)) return false;
    OutSampleRate = Decoder.SampleRate;
    OutNumChannels = Decoder.NumChannels;
    OutNumFrames = Decoder.NumFrames;
    return true;
}

bool FVorbisDecoder::DecodeOpen(FVorbisDecoder& Decoder, FSoundFileData& OutData, FString* OutError)
{
    OutData.SampleRate = Decoder.SampleRate;
    OutData.NumChannels = Decoder.NumChannels;
    OutData.Samples.Reset();
    // The length the last page claims is only a hint: damaged data may claim far more than it holds.
    OutData.Samples.reserve(size_t(FMath::Min<int64>(Decoder.NumFrames, 48000 * 600)) * size_t(Decoder.NumChannels));
    float Block[4096];
    const int32 BlockFrames = int32(std::size(Block)) / Decoder.NumChannels;
    while (const int32 Frames = Decoder.Read(Block, BlockFrames)) OutData.Samples.Append(Block, Frames * Decoder.NumChannels);
    if (OutData.GetNumFrames() == 0)
    {
        if (OutError) *OutError = TEXT("holds no samples");
        return false;
    }
    return true;
}

bool FVorbisDecoder::Decode(const FString& File, FSoundFileData& OutData, FString* OutError)
{
    FVorbisDecoder Decoder;
    return Decoder.OpenFile(File, OutError) && DecodeOpen(Decoder, OutData, OutError);
}

bool FVorbisDecoder::DecodeMemory(const TArray<uint8>& Bytes, FSoundFileData& OutData, FString* OutError)
{
    FVorbisDecoder Decoder;
    return Decoder.OpenMemory(Bytes, OutError) && DecodeOpen(Decoder, OutData, OutError);
}
