/*
 * Finds a sound's file and reads it into float samples, or just its rate, channels and length. WAV
 * files are parsed here and every other extension goes to the Vorbis decoder. Failures return
 * false with a reason, if the caller asked for one. SmoothLoopSeam is a separate step on samples
 * already loaded.
 */
#include "Engine/Audio/SoundFile.h"
#include "Engine/Audio/VorbisDecoder.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Framework/ContentManager.h"

#include <algorithm>
#include <cstring>

namespace
{
uint32 ReadU32(const uint8* P)
{
    // Assembled byte by byte, so neither the alignment of P nor the machine's byte order matters.
    return uint32(P[0]) | (uint32(P[1]) << 8) | (uint32(P[2]) << 16) | (uint32(P[3]) << 24);
}

uint16 ReadU16(const uint8* P)
{
    return uint16(P[0] | (P[1] << 8));
}

bool Refuse(FString* OutError, const TCHAR* Reason)
{
    if (OutError) *OutError = Reason;
    return false;
}

bool IsWav(const FString& File)
{
    return File.EndsWith(TEXT(".wav"), ESearchCase::IgnoreCase);
}
} // namespace

FString FSoundFile::FindFor(const FString& SoundPath)
{
    const FString Ogg = FContentManager::GetContentFile(SoundPath, TEXT(".ogg"));
    // Ogg wins when both files exist. When neither does, the Ogg path is still returned, so a
    // non-empty result does not prove there is a file.
    if (Ogg.IsEmpty() || IFileManager::Get().FileExists(*Ogg)) return Ogg;
    const FString Wav = FContentManager::GetContentFile(SoundPath, TEXT(".wav"));
    return IFileManager::Get().FileExists(*Wav) ? Wav : Ogg;
}

bool FSoundFile::ParseWav(const TArray<uint8>& Bytes, FSoundFileData& OutData, bool bHeaderOnly, int64& OutNumFrames,
                          FString* OutError)
{
    const size_t Size = Bytes.Num();
    const uint8* B = Bytes.GetData();
    if (Size < 12 || std::memcmp(B, "RIFF", 4) != 0 || std::memcmp(B + 8, "WAVE", 4) != 0)
        return Refuse(OutError, TEXT("not a WAV file"));
    uint16 Format = 0, Channels = 0, Bits = 0;
    uint32 Rate = 0;
    const uint8* Data = nullptr;
    size_t DataSize = 0;
    // Walks the chunks after the 12-byte RIFF header. Format and data are judged after the loop,
    // so their order and any unknown chunks between them do not matter.
    for (size_t At = 12; At + 8 <= Size;)
    {
        const uint32 ChunkSize = ReadU32(B + At + 4);
        const size_t Body = At + 8;
        const size_t Available = Size - Body;
        if (std::memcmp(B + At, "fmt ", 4) == 0 && ChunkSize >= 16 && Available >= 16)
        {
            Format = ReadU16(B + Body);
            Channels = ReadU16(B + Body + 2);
            Rate = ReadU32(B + Body + 4);
            Bits = ReadU16(B + Body + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format's first two bytes.
            if (Format == 0xFFFE && ChunkSize >= 26 && Available >= 26) Format = ReadU16(B + Body + 24);
        }
        else if (std::memcmp(B + At, "data", 4) == 0)
        {
            Data = B + Body;
            // A file cut short still yields the samples it has.
            DataSize = std::min<size_t>(ChunkSize, Available);
        }
        if (ChunkSize > Available) break;
        // Chunks are padded to even length: a 5-byte body starting at 20 puts the next chunk at
        // 26, not 25.
        At = Body + ChunkSize + (ChunkSize & 1);
    }
    const bool bPcm16 = Format == 1 && Bits == 16;
    const bool bFloat = Format == 3 && Bits == 32;
    if (!bPcm16 && !bFloat) return Refuse(OutError, TEXT("not 16-bit or float PCM"));
    if (Channels == 0 || Rate == 0 || !Data) return Refuse(OutError, TEXT("holds no samples"));
    if (Rate > 768000) return Refuse(OutError, TEXT("has a sample rate out of range"));
    const size_t FrameBytes = size_t(Channels) * (Bits / 8);
    // Whole frames count and a partial one at the end is dropped: 10 bytes of 16-bit stereo, at 4
    // bytes a frame, give 2 frames.
    OutNumFrames = int64(DataSize / FrameBytes);
    if (OutNumFrames == 0) return Refuse(OutError, TEXT("holds no samples"));
    OutData.SampleRate = int32(Rate);
    OutData.NumChannels = Channels;
    if (bHeaderOnly) return true;
    const size_t Count = size_t(OutNumFrames) * Channels;
    OutData.Samples.SetNumUninitialized(int32(Count));
    for (size_t I = 0; I < Count; ++I)
    {
        // Dividing by 32768 maps -32768 to exactly -1 and keeps 32767 just under 1. Float samples
        // are copied unscaled, by memcpy because Data may be unaligned.
        if (bPcm16) OutData.Samples[I] = float(int16(ReadU16(Data + I * 2))) / 32768.f;
        else std::memcpy(&OutData.Samples[I], Data + I * 4, 4);
    }
    return true;
}

void FSoundFile::SmoothLoopSeam(FSoundFileData& Data)
{
    const int64 N = Data.GetNumFrames();
    // At most 10 ms (480 frames at 48 kHz) and at most a quarter of the sound, so short loops keep
    // most of their shape.
    const int64 Ramp = std::min<int64>(N / 4, Data.SampleRate / 100);
    if (Ramp < 2 || N < 3) return;
    const int32 C = Data.NumChannels;
    for (int32 Channel = 0; Channel < C; ++Channel)
    {
        auto At = [&](int64 Frame) -> float& { return Data.Samples[size_t(Frame) * C + Channel]; };
        // Where the end was heading next, against where the start is.
        const float Miss = At(0) - (2.f * At(N - 1) - At(N - 2));
        // The correction grows to the whole miss at the last frame. Ending 0.2, 0.3 with a start
        // of 0, the end was heading for 0.4, so the miss is -0.4 and the last sample becomes -0.1,
        // one step of 0.1 before the start.
        for (int64 I = 0; I < Ramp; ++I) At(N - Ramp + I) += Miss * float(I + 1) / float(Ramp);
    }
}

bool FSoundFile::Load(const FString& File, FSoundFileData& OutData, FString* OutError)
{
    if (!IFileManager::Get().FileExists(*File)) return Refuse(OutError, TEXT("no such file"));
    if (!IsWav(File)) return FVorbisDecoder::Decode(File, OutData, OutError);
    TArray<uint8> Bytes;
    if (!FFileHelper::LoadFileToArray(Bytes, *File)) return Refuse(OutError, TEXT("cannot be read"));
    int64 Frames = 0;
    return ParseWav(Bytes, OutData, false, Frames, OutError);
}

bool FSoundFile::ReadInfo(const FString& File, int32& OutSampleRate, int32& OutNumChannels, int64& OutNumFrames,
                          FString* OutError)
{
    if (!IFileManager::Get().FileExists(*File)) return Refuse(OutError, TEXT("no such file"));
    if (!IsWav(File)) return FVorbisDecoder::ReadInfo(File, OutSampleRate, OutNumChannels, OutNumFrames, OutError);
    TArray<uint8> Bytes;
    if (!FFileHelper::LoadFileToArray(Bytes, *File)) return Refuse(OutError, TEXT("cannot be read"));
    FSoundFileData Header;
    // The whole WAV is loaded, but no samples are converted. Rate and channels are written to the
    // caller after success, not before.
    if (!ParseWav(Bytes, Header, true, OutNumFrames, OutError)) return false;
    OutSampleRate = Header.SampleRate;
    OutNumChannels = Header.NumChannels;
    return true;
}
