#include "Engine/Window/SdlAudioMixer.h"

#include "Engine/Audio/ActiveSound.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Paths.h"

#include <SDL.h>
#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogWindowAudio, Log, All);

bool FSdlAudioMixer::Open()
{
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        UE_LOG(LogWindowAudio, Log, TEXT("No audio: %s"), SDL_GetError());
        return false;
    }
    SDL_AudioSpec Want{};
    Want.freq = SampleRate;
    Want.format = AUDIO_F32SYS;
    Want.channels = 2;
    Want.samples = 1024;
    Want.callback = &FSdlAudioMixer::Callback;
    Want.userdata = this;
    SDL_AudioSpec Have{};
    Device = SDL_OpenAudioDevice(nullptr, 0, &Want, &Have, 0);
    if (!Device)
    {
        UE_LOG(LogWindowAudio, Log, TEXT("No audio device: %s"), SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

void FSdlAudioMixer::Close()
{
    if (Device)
    {
        SDL_CloseAudioDevice(Device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Device = 0;
    Voices.Empty();
    SampleCache.Empty();
}

FString FSdlAudioMixer::WaveFileFor(const FString& SoundPath)
{
    FString Path = SoundPath;
    int32 Dot = INDEX_NONE;
    if (Path.FindLastChar(TEXT('.'), Dot)) Path = Path.Left(Dot);
    if (!Path.StartsWith(TEXT("/Game/"))) return FString();
    return FPaths::Combine(FPaths::ProjectContentDir(), Path.RightChop(6)) + TEXT(".wav");
}

TSharedPtr<TArray<float>> FSdlAudioMixer::LoadSamples(const USoundBase* Sound)
{
    if (TSharedPtr<TArray<float>>* Found = SampleCache.Find(Sound)) return *Found;
    TSharedPtr<TArray<float>> Result;
    const FString File = WaveFileFor(Sound->GetPathName());
    SDL_AudioSpec Spec{};
    Uint8* Buffer = nullptr;
    Uint32 Length = 0;
    if (!File.IsEmpty() && FPaths::FileExists(File) && SDL_LoadWAV(*File, &Spec, &Buffer, &Length))
    {
        SDL_AudioCVT Convert;
        if (SDL_BuildAudioCVT(&Convert, Spec.format, Spec.channels, Spec.freq, AUDIO_F32SYS, 2, SampleRate) >= 0)
        {
            TArray<uint8> Work;
            Work.SetNum(size_t(Length) * size_t(FMath::Max(Convert.len_mult, 1)));
            std::memcpy(Work.data(), Buffer, Length);
            Convert.buf = Work.data();
            Convert.len = int(Length);
            if (SDL_ConvertAudio(&Convert) == 0)
            {
                Result = MakeShared<TArray<float>>();
                Result->SetNum(size_t(Convert.len_cvt) / sizeof(float));
                std::memcpy(Result->data(), Work.data(), Result->Num() * sizeof(float));
            }
        }
        SDL_FreeWAV(Buffer);
    }
    SampleCache.Add(Sound, Result);
    return Result;
}

void FSdlAudioMixer::Update(const UWorld* World)
{
    TArray<FActiveSound> Active;
    if (FAudioDevice* AudioDevice = FAudioDevice::GetForWorld(World)) AudioDevice->GetActiveSounds(Active);
    if (Device) SDL_LockAudioDevice(Device);
    TArray<FMixVoice> Next;
    for (const FActiveSound& Sound : Active)
    {
        if (!Sound.Sound) continue;
        FMixVoice* Voice = Voices.FindByPredicate([&](const FMixVoice& V) { return V.Id == Sound.Component; });
        FMixVoice Entry = Voice ? *Voice : FMixVoice();
        if (!Voice)
        {
            Entry.Id = Sound.Component;
            Entry.Samples = LoadSamples(Sound.Sound);
            Entry.Volume = 0.f;
            Entry.Position = double(Sound.PlaybackTime) * SampleRate;
        }
        Entry.TargetVolume = FMath::Max(Sound.FinalVolume, 0.f);
        Entry.Pitch = FMath::Clamp(Sound.Pitch, 0.1f, 4.f);
        Entry.bLooping = Sound.Sound->IsLooping();
        Next.Add(MoveTemp(Entry));
    }
    Voices = MoveTemp(Next);
    if (Device) SDL_UnlockAudioDevice(Device);
}

void FSdlAudioMixer::Callback(void* User, unsigned char* Stream, int Length)
{
    FSdlAudioMixer* Mixer = static_cast<FSdlAudioMixer*>(User);
    std::memset(Stream, 0, size_t(Length));
    MixVoices(Mixer->Voices, reinterpret_cast<float*>(Stream), Length / int(2 * sizeof(float)));
}

void FSdlAudioMixer::MixVoices(TArray<FMixVoice>& Voices, float* Out, int32 Frames)
{
    for (FMixVoice& Voice : Voices)
    {
        const float From = Voice.Volume, To = Voice.TargetVolume;
        Voice.Volume = To;
        if (Voice.bFinished || !Voice.Samples || Voice.Samples->Num() < 2) continue;
        const TArray<float>& S = *Voice.Samples;
        const int64 NumFrames = S.Num() / 2;
        for (int32 F = 0; F < Frames; ++F)
        {
            int64 Frame = int64(Voice.Position);
            if (Frame >= NumFrames)
            {
                if (!Voice.bLooping)
                {
                    Voice.bFinished = true;
                    break;
                }
                Voice.Position = std::fmod(Voice.Position, double(NumFrames));
                Frame = int64(Voice.Position);
            }
            const float Gain = From + (To - From) * (float(F + 1) / float(Frames));
            Out[F * 2] += S[size_t(Frame) * 2] * Gain;
            Out[F * 2 + 1] += S[size_t(Frame) * 2 + 1] * Gain;
            Voice.Position += Voice.Pitch;
        }
    }
    for (int32 I = 0; I < Frames * 2; ++I) Out[I] = FMath::Clamp(Out[I], -1.f, 1.f);
}
