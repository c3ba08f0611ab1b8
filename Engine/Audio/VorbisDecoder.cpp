#include "Engine/Audio/VorbisDecoder.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Math/MathUtility.h"

#include <algorithm>
#include <alloca.h>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <malloc.h>
#include <unordered_map>

namespace
{
// What stb_vorbis allocates while it opens a file, kept track of: a damaged file may ask for gigabytes of
// code books (the set-up is refused beyond VorbisSetupLimit), and stb_vorbis leaves some of what a failed
// set-up allocated behind (freed here). Only the opening thread's own allocations count.
constexpr size_t VorbisSetupLimit = size_t(64) << 20;
struct FVorbisSetupAllocations
{
    std::unordered_map<void*, size_t> Live;
    size_t Bytes = 0;
};
thread_local FVorbisSetupAllocations* VorbisSetup = nullptr;

void* VorbisMalloc(size_t Size)
{
    if (!VorbisSetup) return std::malloc(Size);
    if (Size > VorbisSetupLimit - VorbisSetup->Bytes) return nullptr;
    void* Block = std::malloc(Size);
    if (Block)
    {
        VorbisSetup->Live[Block] = Size;
        VorbisSetup->Bytes += Size;
    }
    return Block;
}

void VorbisFree(void* Block)
{
    if (VorbisSetup && Block)
    {
        const auto Found = VorbisSetup->Live.find(Block);
        if (Found != VorbisSetup->Live.end())
        {
            VorbisSetup->Bytes -= Found->second;
            VorbisSetup->Live.erase(Found);
        }
    }
    std::free(Block);
}
} // namespace

#define malloc(Size) VorbisMalloc(Size)
#define free(Block) VorbisFree(Block)
#define realloc(Block, Size) (nullptr)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#if !defined(__clang__) // gcc's own warning; clang has none of that name
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wtype-limits"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop
#undef malloc
#undef free
#undef realloc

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

// A set-up that failed leaves nothing allocated; one that opened keeps what the decoder holds.
void EndSetup(const stb_vorbis* Opened, FVorbisSetupAllocations& Setup)
{
    VorbisSetup = nullptr;
    if (Opened) return;
    for (const auto& Block : Setup.Live) std::free(Block.first);
}

uint32 ReadLittle32(const uint8* P)
{
    return uint32(P[0]) | (uint32(P[1]) << 8) | (uint32(P[2]) << 16) | (uint32(P[3]) << 24);
}

// The comment header (the second packet, from the second Ogg page on) as far as these bytes hold it;
// false when they end before it is complete.
bool CommentPacket(const uint8* Data, size_t Size, TArray<uint8>& OutPacket)
{
    OutPacket.Reset();
    size_t At = 0;
    for (int32 Page = 0; At + 27 <= Size && std::memcmp(Data + At, "OggS", 4) == 0; ++Page)
    {
        const size_t Segments = Data[At + 26];
        size_t Body = At + 27 + Segments;
        if (Body > Size) return false;
        for (size_t S = 0; S < Segments; ++S)
        {
            const size_t Length = Data[At + 27 + S];
            if (Page >= 1)
            {
                OutPacket.Append(Data + std::min(Body, Size), int32(std::min(Body + Length, Size) - std::min(Body, Size)));
                if (Body + Length > Size) return false;
                if (Length < 255) return true;
            }
            Body += Length;
        }
        At = Body;
    }
    return false;
}

// stb_vorbis reads the comment header's lengths as they stand, byte by byte past the packet's end, so a
// damaged one claiming gigabytes of text would hold it for minutes: each length must fit in the packet.
bool CommentLengthsFit(const TArray<uint8>& Packet)
{
    size_t At = 7;
    auto Take = [&](size_t& OutValue) {
        if (At + 4 > size_t(Packet.Num())) return false;
        OutValue = ReadLittle32(Packet.GetData() + At);
        At += 4;
        return true;
    };
    size_t Vendor = 0, Count = 0;
    if (size_t(Packet.Num()) < 7 || !Take(Vendor) || Vendor > size_t(Packet.Num()) - At) return false;
    At += Vendor;
    if (!Take(Count) || Count > (size_t(Packet.Num()) - At) / 4) return false;
    for (size_t Comment = 0; Comment < Count; ++Comment)
    {
        size_t Length = 0;
        if (!Take(Length) || Length > size_t(Packet.Num()) - At) return false;
        At += Length;
    }
    return true;
}

// Data that is not Ogg at all is left to stb_vorbis to refuse with its reason.
bool HeadersFit(const uint8* Data, size_t Size, const TArray<uint8>& Packet)
{
    return Size < 4 || std::memcmp(Data, "OggS", 4) != 0 || CommentLengthsFit(Packet);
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
    // The headers are looked at first: the start of the file, or all of it when its comments run longer.
    if (FILE* In = std::fopen(*File, "rb"))
    {
        TArray<uint8> Head;
        Head.SetNumUninitialized(64 * 1024);
        Head.SetNum(int32(std::fread(Head.GetData(), 1, size_t(Head.Num()), In)));
        std::fclose(In);
        TArray<uint8> Packet;
        if (!CommentPacket(Head.GetData(), size_t(Head.Num()), Packet) && Head.Num() == 64 * 1024 &&
            FFileHelper::LoadFileToArray(Head, *File))
            CommentPacket(Head.GetData(), size_t(Head.Num()), Packet);
        if (!HeadersFit(Head.GetData(), size_t(Head.Num()), Packet))
        {
            if (OutError) *OutError = TEXT("damaged Ogg Vorbis data");
            return false;
        }
    }
    int Error = 0;
    FVorbisSetupAllocations Setup;
    VorbisSetup = &Setup;
    stb_vorbis* FromFile = stb_vorbis_open_filename(*File, &Error, nullptr);
    EndSetup(FromFile, Setup);
    return Opened(FromFile, Error, OutError);
}

bool FVorbisDecoder::OpenMemory(const TArray<uint8>& Bytes, FString* OutError)
{
    Close();
    TArray<uint8> Packet;
    CommentPacket(Bytes.GetData(), size_t(Bytes.Num()), Packet);
    if (!HeadersFit(Bytes.GetData(), size_t(Bytes.Num()), Packet))
    {
        if (OutError) *OutError = TEXT("damaged Ogg Vorbis data");
        return false;
    }
    int Error = VORBIS_invalid_stream;
    FVorbisSetupAllocations Setup;
    VorbisSetup = &Setup;
    stb_vorbis* FromMemory = Bytes.Num() > 0 ? stb_vorbis_open_memory(Bytes.GetData(), Bytes.Num(), &Error, nullptr) : nullptr;
    EndSetup(FromMemory, Setup);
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
