#pragma once
// Ogg Vorbis files through stb_vorbis.
#include "Engine/Audio/SoundFile.h"

class FVorbisDecoder
{
public:
    static bool Decode(const FString& File, FSoundFileData& OutData, FString* OutError);
    static bool ReadInfo(const FString& File, int32& OutSampleRate, int32& OutNumChannels, int64& OutNumFrames,
                         FString* OutError);
};
