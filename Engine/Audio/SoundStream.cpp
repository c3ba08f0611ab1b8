#include "Engine/Audio/SoundStream.h"
#include "Engine/Core/Math/MathUtility.h"

namespace
{
// Frames decoded at a time.
constexpr int32 StreamBlockFrames = 1024;
// The most a stream may claim of each.
constexpr int32 MaxStreamChannels = 16;
constexpr int64 MaxStreamSampleRate = 384000;

// The stretch at a loop's end over which its miss is taken up: as FSoundFile::SmoothLoopSeam does it.
int64 SeamFrames(int64 NumFrames, int32 SampleRate)
{
    const int64 Ramp = FMath::Min<int64>(NumFrames / 4, SampleRate / 100);
    return Ramp >= 2 && NumFrames >= 3 ? Ramp : 0;
}
} // namespace

bool FSoundStream::OpenFile(const FString& File, bool bInLooping, double StartSeconds, FString* OutError)
{
    Bytes.Empty();
    return Decoder.OpenFile(File, OutError) && Start(bInLooping, StartSeconds, OutError);
}

bool FSoundStream::OpenMemory(TArray<uint8> InBytes, bool bInLooping, double StartSeconds, FString* OutError)
{
    Bytes = MoveTemp(InBytes);
    return Decoder.OpenMemory(Bytes, OutError) && Start(bInLooping, StartSeconds, OutError);
}

bool FSoundStream::Start(bool bInLooping, double StartSeconds, FString* OutError)
{
    bLooping = bInLooping;
    Channels = Decoder.GetNumChannels();
    const int64 NumFrames = Decoder.GetNumFrames();
    // A header may claim anything: a ring buffer is made only for what a sound card could play.
    const int64 SampleRate = int64(Decoder.GetSampleRate());
    if (Channels < 1 || Channels > MaxStreamChannels || SampleRate < 1 || SampleRate > MaxStreamSampleRate)
    {
        if (OutError) *OutError = FString::Printf(TEXT("has %d channels at %lld Hz, which cannot be played"), Channels, static_cast<long long>(SampleRate));
        return false;
    }
    Capacity = FMath::Max<int64>(int64(BufferSeconds * double(SampleRate)), 4 * StreamBlockFrames);
    Ring.SetNumZeroed(int32(Capacity * Channels));
    FirstFrame.SetNumZeroed(Channels);
    if (Decoder.Read(FirstFrame.GetData(), 1) != 1)
    {
        if (OutError) *OutError = TEXT("holds no samples");
        return false;
    }
    int64 StartFrame = int64(FMath::Max(StartSeconds, 0.0) * Decoder.GetSampleRate());
    if (bLooping && NumFrames > 0) StartFrame %= NumFrames;
    StartFrame = FMath::Clamp<int64>(StartFrame, 0, NumFrames);
    if (!Decoder.Seek(StartFrame))
    {
        if (OutError) *OutError = TEXT("cannot be read from there");
        return false;
    }
    FilePosition = StartFrame;
    Written = 0;
    Released = 0;
    bEnded = false;
    return true;
}

int32 FSoundStream::ReadFile(float* Out, int32 Frames)
{
    int32 Got = 0;
    while (Got < Frames)
    {
        const int32 Read = Decoder.Read(Out + size_t(Got) * Channels, Frames - Got);
        if (Read <= 0) break;
        Got += Read;
    }
    FilePosition += Got;
    return Got;
}

void FSoundStream::Push(const float* Samples, int32 Frames)
{
    const int64 At = Written.load(std::memory_order_relaxed);
    for (int32 F = 0; F < Frames; ++F)
    {
        float* Slot = &Ring[size_t((At + F) % Capacity) * Channels];
        for (int32 C = 0; C < Channels; ++C) Slot[C] = Samples[size_t(F) * Channels + C];
    }
    Written.store(At + Frames, std::memory_order_release);
}

void FSoundStream::Fill()
{
    if (Channels <= 0 || HasEnded()) return;
    const int64 NumFrames = Decoder.GetNumFrames();
    const int64 Seam = bLooping ? SeamFrames(NumFrames, Decoder.GetSampleRate()) : 0;
    float Block[StreamBlockFrames * 8];
    const int32 MaxBlock = FMath::Min<int32>(StreamBlockFrames, int32(std::size(Block)) / Channels);
    const int64 Budget = Written.load(std::memory_order_relaxed) + int64(FillSeconds * Decoder.GetSampleRate());
    // Passes that decode nothing (a file shorter than it says) stop the loop rather than spin.
    for (int32 EmptyPasses = 0; EmptyPasses < 2;)
    {
        const int64 Free = Capacity - (Written.load(std::memory_order_relaxed) - Released.load(std::memory_order_acquire));
        if (Free < MaxBlock || Written.load(std::memory_order_relaxed) >= Budget) return;
        // A loop's last stretch is decoded as one block, so that its miss against the start can be spread.
        const int64 SeamStart = NumFrames - Seam;
        const bool bSeamBlock = Seam > 0 && FilePosition >= SeamStart;
        const int32 Want = bSeamBlock ? int32(FMath::Min<int64>(NumFrames - FilePosition, MaxBlock))
                                      : int32(FMath::Min<int64>(MaxBlock, Seam > 0 ? SeamStart - FilePosition : MaxBlock));
        const int32 Got = ReadFile(Block, Want);
        if (bSeamBlock && Got >= 2 && FilePosition == NumFrames && Got == NumFrames - SeamStart)
            for (int32 C = 0; C < Channels; ++C)
            {
                auto At = [&](int32 F) -> float& { return Block[size_t(F) * Channels + C]; };
                const float Miss = FirstFrame[C] - (2.f * At(Got - 1) - At(Got - 2));
                for (int32 I = 0; I < Got; ++I) At(I) += Miss * float(I + 1) / float(Got);
            }
        Push(Block, Got);
        // A loop turns at the length the file gives (its seam is there); a sound that does not loop plays
        // what the file holds.
        if (Got == Want && (!bLooping || FilePosition < NumFrames))
        {
            EmptyPasses = 0;
            continue;
        }
        // The end of the file (or of what it holds).
        if (!bLooping)
        {
            bEnded.store(true, std::memory_order_release);
            return;
        }
        EmptyPasses = Got > 0 ? 0 : EmptyPasses + 1;
        if (!Decoder.Seek(0))
        {
            bEnded.store(true, std::memory_order_release);
            return;
        }
        FilePosition = 0;
    }
    bEnded.store(true, std::memory_order_release);
}
