#include "Engine/Audio/VorbisDecoder.h"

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

stb_vorbis* Open(const FString& File, FString* OutError)
{
    int Error = 0;
    stb_vorbis* Vorbis = stb_vorbis_open_filename(*File, &Error, nullptr);
    if (!Vorbis && OutError) *OutError = VorbisErrorText(Error);
    return Vorbis;
}
} // namespace

bool FVorbisDecoder::ReadInfo(const FString& File, int32& OutSampleRate, int32& OutNumChannels, int64& OutNumFrames,
                              FString* OutError)
{
    stb_vorbis* Vorbis = Open(File, OutError);
    if (!Vorbis) return false;
    const stb_vorbis_info Info = stb_vorbis_get_info(Vorbis);
    OutSampleRate = int32(Info.sample_rate);
    OutNumChannels = Info.channels;
    OutNumFrames = int64(stb_vorbis_stream_length_in_samples(Vorbis));
    stb_vorbis_close(Vorbis);
    if (OutSampleRate <= 0 || OutNumChannels <= 0 || OutNumFrames <= 0)
    {
        if (OutError) *OutError = TEXT("holds no samples");
        return false;
    }
    return true;
}

bool FVorbisDecoder::Decode(const FString& File, FSoundFileData& OutData, FString* OutError)
{
    stb_vorbis* Vorbis = Open(File, OutError);
    if (!Vorbis) return false;
    const stb_vorbis_info Info = stb_vorbis_get_info(Vorbis);
    OutData.SampleRate = int32(Info.sample_rate);
    OutData.NumChannels = Info.channels;
    OutData.Samples.Reset();
    const unsigned int Expected = stb_vorbis_stream_length_in_samples(Vorbis);
    if (Info.channels > 0 && Expected > 0) OutData.Samples.reserve(size_t(Expected) * size_t(Info.channels));
    float Block[4096];
    while (Info.channels > 0)
    {
        const int Frames = stb_vorbis_get_samples_float_interleaved(Vorbis, Info.channels, Block, int(std::size(Block)));
        if (Frames <= 0) break;
        OutData.Samples.Append(Block, Frames * Info.channels);
    }
    stb_vorbis_close(Vorbis);
    if (OutData.SampleRate <= 0 || OutData.GetNumFrames() == 0)
    {
        if (OutError) *OutError = TEXT("holds no samples");
        return false;
    }
    return true;
}
