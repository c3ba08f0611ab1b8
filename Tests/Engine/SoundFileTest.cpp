// Sound files: every sound the game's manifests name decodes from its file to its length, loops without a
// jump at the seam and is heard; WAV and Ogg reading, the cache that decodes each file once, the names of
// files that cannot be used, and what a component's parameters do to a sound's pitch and volume.
#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundFile.h"
#include "Engine/Audio/SoundFileCache.h"
#include "Engine/Audio/SoundStream.h"
#include "Engine/Audio/VorbisDecoder.h"
#include "Engine/Audio/SoundWave.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/AssetManifest.h"
#include "Engine/Framework/ContentManager.h"
#include "Engine/Object/ContentLoaders.h"
#include "Support/PlayTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
double SoundRms(const FSoundFileData& Data, int64 FirstFrame, int64 Frames)
{
    double Sum = 0.0;
    int64 Count = 0;
    for (int64 F = FirstFrame; F < FirstFrame + Frames && F < Data.GetNumFrames(); ++F, ++Count)
        Sum += double(Data.Samples[size_t(F) * Data.NumChannels]) * Data.Samples[size_t(F) * Data.NumChannels];
    return Count > 0 ? std::sqrt(Sum / double(Count)) : 0.0;
}

// Count frames as a player hears a stream: filled, read (channel 0) and given back a few at a time.
std::vector<float> StreamedFrames(FSoundStream& Stream, int64 Count)
{
    std::vector<float> Out;
    for (int32 Tries = 0; int64(Out.size()) < Count && Tries < 100000; ++Tries)
    {
        Stream.Fill();
        const int64 Until = FMath::Min<int64>(Stream.GetWritten(), int64(Out.size()) + 777);
        for (int64 F = int64(Out.size()); F < Until && int64(Out.size()) < Count; ++F) Out.push_back(Stream.At(F, 0));
        Stream.ReleaseBefore(int64(Out.size()));
        if (Stream.HasEnded() && int64(Out.size()) >= Stream.GetWritten()) break;
    }
    return Out;
}

// WAV bytes of mono 16-bit samples.
TArray<uint8> SoundWavBytes(const std::vector<int16>& Samples, int32 Rate)
{
    TArray<uint8> Out;
    auto U32 = [&](uint32 V) { for (int32 I = 0; I < 4; ++I) Out.Add(uint8(V >> (8 * I))); };
    auto U16 = [&](uint16 V) { Out.Add(uint8(V)); Out.Add(uint8(V >> 8)); };
    auto Tag = [&](const char* T) { for (int32 I = 0; I < 4; ++I) Out.Add(uint8(T[I])); };
    const uint32 DataBytes = uint32(Samples.size() * 2);
    Tag("RIFF"); U32(36 + DataBytes); Tag("WAVE");
    Tag("fmt "); U32(16); U16(1); U16(1); U32(uint32(Rate)); U32(uint32(Rate) * 2); U16(2); U16(16);
    Tag("data"); U32(DataBytes);
    for (int16 S : Samples) U16(uint16(S));
    return Out;
}
} // namespace

TEST(SoundFiles, EverySoundTheManifestsNameHasAFileOfItsLengthThatLoopsCleanlyAndIsHeard)
{
    const TArray<FString> Paths = FAssetManifest::Get().GetAssetPaths(TEXT("Sounds"));
    ASSERT_GE(Paths.Num(), 50);
    for (const FString& Path : Paths)
    {
        SCOPED_TRACE(*Path);
        const USoundBase* Sound = LoadObject<USoundBase>(nullptr, *Path);
        ASSERT_NE(Sound, nullptr);
        const FString File = FSoundFile::FindFor(Path);
        FSoundFileData Data;
        FString Error;
        ASSERT_TRUE(FSoundFile::Load(File, Data, &Error)) << *File << ": " << *Error;
        // As the player hears it: the cache hands out the same samples, a loop's seam smoothed; a long sound
        // is not decoded there but streamed, and plays the same.
        FSoundFileCache Cache;
        if (Sound->IsLooping()) FSoundFile::SmoothLoopSeam(Data);
        if (Data.GetDuration() >= FSoundFileCache::StreamAtSeconds)
        {
            EXPECT_FALSE(Cache.FindByPath(Path, Sound->IsLooping()));
            const TSharedPtr<FSoundStream> Stream = Cache.OpenStreamByPath(Path, Sound->IsLooping(), 0.f);
            ASSERT_TRUE(Stream);
            const std::vector<float> Heard = StreamedFrames(*Stream, Data.GetNumFrames());
            ASSERT_EQ(int64(Heard.size()), Data.GetNumFrames());
            for (size_t F = 0; F < Heard.size(); F += 97) ASSERT_EQ(Heard[F], Data.Samples[F * Data.NumChannels]) << F;
        }
        else
        {
            const TSharedPtr<const FSoundFileData> Played = Cache.FindByPath(Path, Sound->IsLooping());
            ASSERT_TRUE(Played);
            ASSERT_EQ(Played->Samples, Data.Samples);
        }
        EXPECT_NEAR(Data.GetDuration(), Sound->Duration, Sound->Duration * 0.05f);

        // Heard: a tenth of a second somewhere in it is clearly above silence.
        double Loudest = 0.0;
        const int64 Window = FMath::Max<int64>(Data.SampleRate / 10, 1);
        for (int64 F = 0; F < Data.GetNumFrames(); F += Window / 2) Loudest = FMath::Max(Loudest, SoundRms(Data, F, Window));
        EXPECT_GT(Loudest, 0.02);

        if (!Sound->IsLooping()) continue;
        // Across the seam (last samples into the first) the wave bends no more sharply than it does inside
        // itself (a jump is a sharp bend either side of it), and the loudness either side of it is alike.
        const int64 N = Data.GetNumFrames();
        auto X = [&](int64 F) { return Data.Samples[size_t((F + N) % N)]; };
        auto Bend = [&](int64 F) { return std::fabs(X(F + 1) - 2.f * X(F) + X(F - 1)); };
        std::vector<float> Bends;
        for (int64 F = 1; F + 1 < N; ++F) Bends.push_back(Bend(F));
        std::sort(Bends.begin(), Bends.end());
        const float Usual = Bends[size_t(double(Bends.size()) * 0.995)];
        EXPECT_LE(FMath::Max(Bend(N - 1), Bend(0)), FMath::Max(Usual * 1.5f, 0.005f));
        const int64 Edge = Data.SampleRate / 50;
        const double Before = SoundRms(Data, N - Edge, Edge), After = SoundRms(Data, 0, Edge);
        EXPECT_LT(FMath::Max(Before, After), 3.0 * FMath::Min(Before, After) + 0.01);
    }
}

TEST(SoundFiles, WavAndOggReadAndWhatCannotBeReadSaysWhy)
{
    // 16-bit PCM, with the header read alone first.
    const TArray<uint8> Wav = SoundWavBytes({0, 16384, -32768, 32767}, 8000);
    FSoundFileData Data;
    int64 Frames = 0;
    ASSERT_TRUE(FSoundFile::ParseWav(Wav, Data, true, Frames, nullptr));
    EXPECT_EQ(Frames, 4);
    EXPECT_EQ(Data.SampleRate, 8000);
    EXPECT_TRUE(Data.Samples.IsEmpty());
    ASSERT_TRUE(FSoundFile::ParseWav(Wav, Data, false, Frames, nullptr));
    ASSERT_EQ(Data.Samples.Num(), 4);
    EXPECT_FLOAT_EQ(Data.Samples[1], 0.5f);
    EXPECT_FLOAT_EQ(Data.Samples[2], -1.f);
    EXPECT_NEAR(Data.GetDuration(), 0.0005f, 1e-7);

    // Cut short, not a WAV, not a format it plays: each refused with a reason.
    FString Error;
    TArray<uint8> Cut = Wav;
    Cut.SetNum(40);
    EXPECT_FALSE(FSoundFile::ParseWav(Cut, Data, false, Frames, &Error));
    EXPECT_FALSE(Error.IsEmpty());
    TArray<uint8> Text;
    for (char C : std::string("hello, this is not a sound file at all")) Text.Add(uint8(C));
    EXPECT_FALSE(FSoundFile::ParseWav(Text, Data, false, Frames, &Error));
    EXPECT_EQ(Error, TEXT("not a WAV file"));
    TArray<uint8> EightBit = Wav;
    EightBit[34] = 8;
    EXPECT_FALSE(FSoundFile::ParseWav(EightBit, Data, false, Frames, &Error));

    // An .ogg that is not one, and a file that is not there.
    const FString Dir = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp");
    const FString Bad = Dir + TEXT("/NotVorbis.ogg");
    ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("OggS but nothing after it"), *Bad));
    EXPECT_FALSE(FSoundFile::Load(Bad, Data, &Error));
    EXPECT_FALSE(Error.IsEmpty());
    int32 Rate = 0, Channels = 0;
    EXPECT_FALSE(FSoundFile::ReadInfo(Dir + TEXT("/Nothing.ogg"), Rate, Channels, Frames, &Error));
    EXPECT_EQ(Error, TEXT("no such file"));

    // A loop whose end misses its start (a rising ramp that falls back to 0) has the miss spread over its
    // last 10 ms: ten steps of a tenth instead of one jump; what comes before is untouched.
    FSoundFileData Saw;
    Saw.SampleRate = 1000;
    Saw.NumChannels = 1;
    for (int32 I = 0; I < 1000; ++I) Saw.Samples.Add(float(I) * 0.001f);
    FSoundFile::SmoothLoopSeam(Saw);
    EXPECT_NEAR(2.f * Saw.Samples[999] - Saw.Samples[998], Saw.Samples[0], 0.101f);
    EXPECT_FLOAT_EQ(Saw.Samples[989], 0.989f);

    // A real one of ours: header and samples agree.
    const FString Horn = FSoundFile::FindFor(TEXT("/Game/Test/SFX_TestHorn.SFX_TestHorn"));
    EXPECT_TRUE(Horn.EndsWith(TEXT("Content/Test/SFX_TestHorn.ogg")));
    ASSERT_TRUE(FSoundFile::ReadInfo(Horn, Rate, Channels, Frames, &Error)) << *Error;
    ASSERT_TRUE(FSoundFile::Load(Horn, Data, &Error));
    EXPECT_EQ(Data.GetNumFrames(), Frames);
    EXPECT_EQ(Data.SampleRate, Rate);
    EXPECT_EQ(Data.NumChannels, 1);
    EXPECT_TRUE(FSoundFile::FindFor(TEXT("/Engine/Nothing")).IsEmpty());
}

TEST(SoundFiles, TheCacheDecodesOnceAndNamesAFileItCannotUseOnce)
{
    FSoundFileCache Cache;
    // Without a worker a sound is decoded when first asked for, then the same samples are handed out.
    const TSharedPtr<const FSoundFileData> Horn = Cache.FindByPath(TEXT("/Game/Test/SFX_TestHorn"), false);
    ASSERT_TRUE(Horn);
    EXPECT_EQ(Cache.FindByPath(TEXT("/Game/Test/SFX_TestHorn.SFX_TestHorn"), false).get(), Horn.get());
    EXPECT_EQ(Cache.GetNumDecoded(), 1);

    // A path with no file is silent and named once.
    const int32 Before = FContentLoaders::GetMissingFiles().Num();
    EXPECT_FALSE(Cache.FindByPath(TEXT("/Game/Test/SFX_NoFileHere"), false));
    EXPECT_FALSE(Cache.FindByPath(TEXT("/Game/Test/SFX_NoFileHere"), true));
    ASSERT_EQ(FContentLoaders::GetMissingFiles().Num(), Before + 1);
    EXPECT_TRUE(FContentLoaders::GetMissingFiles().Last().Contains(TEXT("Content/Test/SFX_NoFileHere.ogg (no such file)")));

    // Started, it checks every manifest sound (all of ours have files) and decodes them all in the background.
    EXPECT_EQ(Cache.Start(), FAssetManifest::Get().GetAssetPaths(TEXT("Sounds")).Num());
    EXPECT_EQ(FContentLoaders::GetMissingFiles().Num(), Before + 1);
    Cache.Stop();

    // The start-up summary names the file, once.
    FLogCapture Log;
    FContentLoaders::ReportMissingContent();
    FContentLoaders::ReportMissingContent();
    EXPECT_EQ(Log.Count(ELogVerbosity::Warning), FContentLoaders::GetMissingContentCount() > 0 ? 2 : 1);
    EXPECT_TRUE(Log.Contains(TEXT("content files are missing or unreadable and stay silent or empty: ")));
    EXPECT_TRUE(Log.Contains(TEXT("Content/Test/SFX_NoFileHere.ogg (no such file)")));
}

TEST(SoundFiles, ALongSoundStreamsTheSamplesItsDecodeGivesThroughItsLoopsAndFromWhereItStarts)
{
    // The rain loop (8 s): never decoded by the cache, read a block at a time, round its seam twice.
    const FString Rain = TEXT("/Game/SFX/Generated/Amb_Rain_Loop");
    FSoundFileData Whole;
    ASSERT_TRUE(FSoundFile::Load(FSoundFile::FindFor(Rain), Whole));
    FSoundFile::SmoothLoopSeam(Whole);
    const int64 N = Whole.GetNumFrames();
    ASSERT_GE(Whole.GetDuration(), FSoundFileCache::StreamAtSeconds);
    FSoundFileCache Cache;
    EXPECT_EQ(Cache.Start(), FAssetManifest::Get().GetAssetPaths(TEXT("Sounds")).Num());
    Cache.Stop();
    EXPECT_FALSE(Cache.FindByPath(Rain, true));
    const TSharedPtr<FSoundStream> Loop = Cache.OpenStreamByPath(Rain, true, 0.f);
    ASSERT_TRUE(Loop);
    EXPECT_GT(Loop->GetWritten(), 0) << "the first blocks are ready as it opens";
    EXPECT_LE(Loop->GetWritten(), int64(FSoundStream::BufferSeconds * Loop->GetSampleRate())) << "no more than its ring holds";
    const std::vector<float> Twice = StreamedFrames(*Loop, 2 * N + 100);
    ASSERT_EQ(int64(Twice.size()), 2 * N + 100);
    for (int64 F = 0; F < int64(Twice.size()); ++F) ASSERT_EQ(Twice[size_t(F)], Whole.Samples[size_t(F % N)]) << F;
    EXPECT_FALSE(Loop->HasEnded());

    // Started 3 s in, it plays on from there; a sound that does not loop ends after its last frame.
    const TSharedPtr<FSoundStream> Later = Cache.OpenStreamByPath(Rain, false, 3.f);
    ASSERT_TRUE(Later);
    const int64 From = int64(3.0 * Whole.SampleRate);
    const std::vector<float> Rest = StreamedFrames(*Later, 10 * N);
    ASSERT_EQ(int64(Rest.size()), N - From);
    EXPECT_TRUE(Later->HasEnded());
    FSoundFileData Plain;
    ASSERT_TRUE(FSoundFile::Load(FSoundFile::FindFor(Rain), Plain));
    for (int64 F = 0; F < int64(Rest.size()); F += 101) ASSERT_EQ(Rest[size_t(F)], Plain.Samples[size_t(From + F)]) << F;

    // A comment header claiming more text than it holds (stb_vorbis would read gigabytes byte by byte) is
    // refused at once, from a file and from memory.
    TArray<uint8> Damaged;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Damaged, *FSoundFile::FindFor(Rain)));
    const std::string Marker = "\x03vorbis";
    const auto Found = std::search(Damaged.begin(), Damaged.end(), Marker.begin(), Marker.end());
    ASSERT_NE(Found, Damaged.end());
    for (int32 I = 0; I < 4; ++I) *(Found + 7 + I) = I < 3 ? 0xFF : 0x7F;
    FSoundFileData Refused;
    FString Reason;
    EXPECT_FALSE(FVorbisDecoder::DecodeMemory(Damaged, Refused, &Reason));
    EXPECT_EQ(Reason, TEXT("damaged Ogg Vorbis data"));
    const FString DamagedFile = FString(std::getenv("KP_SAVED_DIR") ? std::getenv("KP_SAVED_DIR") : "/tmp") + TEXT("/LongComment.ogg");
    ASSERT_TRUE(FFileHelper::SaveArrayToFile(Damaged, *DamagedFile));
    EXPECT_FALSE(FSoundFile::Load(DamagedFile, Refused, &Reason));
    EXPECT_EQ(Reason, TEXT("damaged Ogg Vorbis data"));

    // A short sound is decoded, not streamed; a file that is not Ogg Vorbis does not open as a stream.
    EXPECT_FALSE(Cache.OpenStreamByPath(TEXT("/Game/Test/SFX_TestHorn"), false, 0.f));
    FSoundStream Bad;
    FString Error;
    TArray<uint8> Text;
    for (char C : std::string("OggS and then nothing")) Text.Add(uint8(C));
    EXPECT_FALSE(Bad.OpenMemory(Text, false, 0.0, &Error));
    EXPECT_FALSE(Error.IsEmpty());

    // A header claiming a rate no sound card plays (1.7 GHz) makes no ring buffer of it: the stream is
    // refused, as it is looping.
    TArray<uint8> Fast;
    ASSERT_TRUE(FFileHelper::LoadFileToArray(Fast, *FSoundFile::FindFor(Rain)));
    const std::string Ident = "\x01vorbis";
    const auto Header = std::search(Fast.begin(), Fast.end(), Ident.begin(), Ident.end());
    ASSERT_NE(Header, Fast.end());
    const uint8 Rate[4] = {0x22, 0x56, 0x1c, 0x68};
    for (int32 I = 0; I < 4; ++I) *(Header + 12 + I) = Rate[I];
    for (const bool bLoop : {false, true})
    {
        FSoundStream Huge;
        Error.Reset();
        EXPECT_FALSE(Huge.OpenMemory(Fast, bLoop, 0.0, &Error));
        EXPECT_FALSE(Error.IsEmpty());
    }
}

TEST(SoundFiles, ParametersMoveASoundsPitchAndVolume)
{
    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld&) {});
    USoundWave* Wave = NewObject<USoundWave>(World);
    Wave->Duration = 1.f;
    Wave->bLooping = true;
    Wave->ParameterResponses.Add({FName("RPM"), 0.5f, 2.f, 0.4f, 1.f});
    UAudioComponent* Audio = NewObject<UAudioComponent>(World);
    Audio->bAutoActivate = false;
    Audio->Sound = Wave;
    Audio->RegisterComponent();
    // Unset counts as 0; values clamp to 0..1.
    EXPECT_FLOAT_EQ(Audio->GetEffectivePitch(), 0.5f);
    EXPECT_FLOAT_EQ(Audio->GetEffectiveVolume(), 0.4f);
    Audio->SetFloatParameter(FName("RPM"), 0.5f);
    EXPECT_FLOAT_EQ(Audio->GetEffectivePitch(), 1.25f);
    EXPECT_FLOAT_EQ(Audio->GetEffectiveVolume(), 0.7f);
    Audio->SetFloatParameter(FName("RPM"), 3.f);
    EXPECT_FLOAT_EQ(Audio->GetEffectivePitch(), 2.f);

    // The van's engine note answers its revolutions and throttle as its manifest entry says.
    const USoundBase* Engine = LoadObject<USoundBase>(nullptr, TEXT("/Game/SFX/Vans/SFX_Van_EngineLoop.SFX_Van_EngineLoop"));
    ASSERT_NE(Engine, nullptr);
    TMap<FName, float> Idle = {{FName("RPM"), 0.f}, {FName("Throttle"), 0.f}};
    TMap<FName, float> Flat = {{FName("RPM"), 1.f}, {FName("Throttle"), 1.f}};
    EXPECT_GT(Engine->GetParameterPitch(Flat), 2.5f * Engine->GetParameterPitch(Idle));
    EXPECT_GT(Engine->GetParameterVolume(Flat), 2.5f * Engine->GetParameterVolume(Idle));
}
