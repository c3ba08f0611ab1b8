// Ogg Vorbis sound files: any bytes are decoded or refused with a reason; what decodes streams the same
// frames, a block at a time, as a sound that does not loop, and opens and runs on as a loop.
#include "FuzzSupport.h"
#include "Engine/Audio/SoundStream.h"
#include "Engine/Audio/VorbisDecoder.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelpmoorFuzz::Init();
    TArray<uint8> Bytes;
    Bytes.Append(Data, int32(Size));
    const std::string Text = KelpmoorFuzz::Text(Data, Size);

    FSoundFileData Sound;
    FString Error;
    if (!FVorbisDecoder::DecodeMemory(Bytes, Sound, &Error))
    {
        KP_FUZZ_CHECK(!Error.IsEmpty(), Text);
        return 0;
    }
    KP_FUZZ_CHECK(Sound.SampleRate > 0 && Sound.NumChannels > 0 && Sound.GetNumFrames() > 0, Text);
    KP_FUZZ_CHECK(int64(Sound.Samples.Num()) == Sound.GetNumFrames() * Sound.NumChannels, Text);

    // The stream of it, read to its end, holds the decode's frames (data it cannot go back to the start
    // of is refused with a reason).
    FSoundStream Stream;
    if (!Stream.OpenMemory(Bytes, false, 0.0, &Error))
    {
        KP_FUZZ_CHECK(!Error.IsEmpty(), Text);
        return 0;
    }
    int64 Read = 0;
    for (int32 Pass = 0; Pass < 10000 && !(Stream.HasEnded() && Read >= Stream.GetWritten()); ++Pass)
    {
        Stream.Fill();
        for (; Read < Stream.GetWritten(); ++Read)
        {
            KP_FUZZ_CHECK(Read < Sound.GetNumFrames(), Text);
            for (int32 C = 0; C < Sound.NumChannels; ++C)
            {
                // Bit for bit: damaged data may decode to NaNs, which equal nothing.
                const float Streamed = Stream.At(Read, C), Decoded = Sound.Samples[size_t(Read * Sound.NumChannels + C)];
                KP_FUZZ_CHECK(std::memcmp(&Streamed, &Decoded, sizeof(float)) == 0, Text);
            }
        }
        Stream.ReleaseBefore(Read);
    }
    KP_FUZZ_CHECK(Stream.HasEnded() && Read == Sound.GetNumFrames(), Text);

    // As a loop, from half way in, it fills its ring and keeps going.
    FSoundStream Loop;
    if (Loop.OpenMemory(Bytes, true, 0.5 * Sound.GetDuration(), &Error))
    {
        Loop.Fill();
        Loop.ReleaseBefore(Loop.GetWritten());
        Loop.Fill();
    }
    return 0;
}
