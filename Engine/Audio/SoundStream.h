#pragma once
// A long sound read from its Ogg Vorbis file a block at a time as it plays, instead of decoded whole.
// Fill() (one thread, the game's) decodes ahead into a ring of BufferSeconds; the mixer (the audio
// thread) reads behind it and gives back what it has played. A looping stream runs on through its start
// again, its seam smoothed as a decoded loop's is (FSoundFile::SmoothLoopSeam), so both play the same
// samples.
//   FSoundStream Stream;
//   Stream.OpenFile(File, true, 0.0, &Error);
//   Stream.Fill();                            // each frame
//   ... Stream.At(F, 0) for F below Stream.GetWritten(); Stream.ReleaseBefore(F) ...
#include "Engine/Audio/VorbisDecoder.h"
#include "Engine/Core/Array.h"
#include "Engine/Core/String.h"
#include "Engine/Core/Templates.h"

#include <atomic>

class FSoundStream
{
public:
    static constexpr double BufferSeconds = 2.0;
    // The most one Fill decodes, so that opening a stream or a slow frame costs little at once.
    static constexpr double FillSeconds = 0.5;

    // From StartSeconds on (wrapped into a looping sound's length). OpenMemory keeps its own copy.
    bool OpenFile(const FString& File, bool bLooping, double StartSeconds, FString* OutError);
    bool OpenMemory(TArray<uint8> Bytes, bool bLooping, double StartSeconds, FString* OutError);
    // Decodes ahead until the ring is full, FillSeconds are decoded or a sound that does not loop has ended.
    void Fill();

    int32 GetSampleRate() const { return Decoder.GetSampleRate(); }
    int32 GetNumChannels() const { return Decoder.GetNumChannels(); }
    // The file's own length in frames.
    int64 GetNumFrames() const { return Decoder.GetNumFrames(); }
    bool IsLooping() const { return bLooping; }

    // The reader's side: frames are counted from the start point; those from the last release up to
    // GetWritten() can be read. HasEnded: every frame a sound that does not loop has is written.
    int64 GetWritten() const { return Written.load(std::memory_order_acquire); }
    bool HasEnded() const { return bEnded.load(std::memory_order_acquire); }
    float At(int64 Frame, int32 Channel) const { return Ring[size_t(Frame % Capacity) * Channels + Channel]; }
    // The frames before this one are played: their room may be filled again.
    void ReleaseBefore(int64 Frame) { Released.store(Frame, std::memory_order_release); }

private:
    bool Start(bool bInLooping, double StartSeconds, FString* OutError);
    // Decodes up to Frames frames of the file from where it is into Out; fewer at its end.
    int32 ReadFile(float* Out, int32 Frames);
    void Push(const float* Samples, int32 Frames);

    FVorbisDecoder Decoder;
    TArray<uint8> Bytes;
    TArray<float> Ring;
    int64 Capacity = 0;
    int32 Channels = 0;
    // The file's first frame, what a loop's end must lead into.
    TArray<float> FirstFrame;
    // Frames of the file decoded on this pass.
    int64 FilePosition = 0;
    bool bLooping = false;
    std::atomic<int64> Written{0};
    std::atomic<int64> Released{0};
    std::atomic<bool> bEnded{false};
};
