// WAV sound files: any bytes are read as a sound or refused with a reason; a sound read holds exactly its
// frames' samples, reading the header alone agrees with reading it all, and its loop seam can be smoothed.
#include "FuzzSupport.h"
#include "Engine/Audio/SoundFile.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    KelpmoorFuzz::Init();
    TArray<uint8> Bytes;
    Bytes.Append(Data, int32(Size));
    const std::string Text = KelpmoorFuzz::Text(Data, Size);

    FSoundFileData Header;
    int64 HeaderFrames = 0;
    FString HeaderError;
    const bool bHeader = FSoundFile::ParseWav(Bytes, Header, true, HeaderFrames, &HeaderError);
    FSoundFileData Sound;
    int64 Frames = 0;
    FString Error;
    const bool bRead = FSoundFile::ParseWav(Bytes, Sound, false, Frames, &Error);
    KP_FUZZ_CHECK(bHeader == bRead, Text);
    if (!bRead)
    {
        KP_FUZZ_CHECK(!Error.IsEmpty(), Text);
        return 0;
    }
    KP_FUZZ_CHECK(HeaderFrames == Frames && Header.SampleRate == Sound.SampleRate && Header.NumChannels == Sound.NumChannels, Text);
    KP_FUZZ_CHECK(Frames > 0 && Sound.SampleRate > 0 && Sound.NumChannels > 0, Text);
    KP_FUZZ_CHECK(Sound.GetNumFrames() == Frames && int64(Sound.Samples.Num()) == Frames * Sound.NumChannels, Text);
    // A loop's seam can always be smoothed, whatever the samples.
    FSoundFile::SmoothLoopSeam(Sound);
    return 0;
}
