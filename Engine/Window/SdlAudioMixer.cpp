#include "Engine/Window/SdlAudioMixer.h"

#include "Engine/Audio/ActiveSound.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"

#include <SDL.h>
#include <cmath>
#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogWindowAudio, Log, All);

namespace
{
// How far a sound at the listener's side leans into that ear (0.5: none, 1: all).
constexpr float PanWidth = 0.3f;

float LowPassCoefficient(bool bEnabled, float Frequency)
{
    if (!bEnabled || Frequency >= 20000.f) return 1.f;
    const float Cutoff = FMath::Clamp(Frequency, 20.f, 20000.f);
    return 1.f - std::exp(-2.f * UE_PI * Cutoff / float(FSdlAudioMixer::SampleRate));
}

// One sample of a channel at a fractional frame, read across the loop's seam when it loops.
float SampleAt(const FSoundFileData& S, int64 NumFrames, double Position, int32 Channel, bool bLooping)
{
    const int64 Frame = int64(Position);
    const float Fraction = float(Position - double(Frame));
    int64 NextFrame = Frame + 1;
    if (NextFrame >= NumFrames) NextFrame = bLooping ? 0 : Frame;
    const int32 C = FMath::Min(Channel, S.NumChannels - 1);
    const float A = S.Samples[size_t(Frame) * S.NumChannels + C];
    const float B = S.Samples[size_t(NextFrame) * S.NumChannels + C];
    return A + (B - A) * Fraction;
}
// The same from a stream's frames, Written of them decoded so far (the last one read alone).
float StreamSampleAt(const FSoundStream& S, int64 Written, double Position, int32 Channel)
{
    const int64 Frame = int64(Position);
    const float Fraction = float(Position - double(Frame));
    const int64 NextFrame = Frame + 1 < Written ? Frame + 1 : Frame;
    const int32 C = FMath::Min(Channel, S.GetNumChannels() - 1);
    const float A = S.At(Frame, C);
    return A + (S.At(NextFrame, C) - A) * Fraction;
}
} // namespace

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
    UE_LOG(LogWindowAudio, Log, TEXT("Audio device open (%s)"), SDL_GetCurrentAudioDriver());
    Limiter.Reset();
    Files.Start();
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
    Files.Stop();
}

void FSdlAudioMixer::Update(const UWorld* World, const FVector& InListenerLocation, const FRotator& InListenerRotation)
{
    if (!Device) return;
    TArray<FActiveSound> Active;
    FAudioDevice* AudioDevice = FAudioDevice::GetForWorld(World);
    if (AudioDevice)
    {
        AudioDevice->SetListener(InListenerLocation, InListenerRotation);
        AudioDevice->GetActiveSounds(Active);
    }
    // Samples are looked up before the lock (a first look may check a file), only for plays that have none
    // yet: the game thread alone changes a voice's samples, so reading them here is safe.
    // A long sound's play opens its stream here, its first blocks decoded.
    TArray<TPair<TSharedPtr<const FSoundFileData>, TSharedPtr<FSoundStream>>> Found;
    for (const FActiveSound& Sound : Active)
    {
        const FMixVoice* Voice = Voices.FindByPredicate([&](const FMixVoice& V) { return V.Id == Sound.Component && V.PlayId == Sound.PlayId; });
        auto& Source = Found.Emplace_GetRef();
        if (!Sound.Sound || (Voice && Voice->HasSound())) continue;
        Source.Key = Files.Find(Sound.Sound);
        if (!Source.Key) Source.Value = Files.OpenStream(Sound.Sound, Sound.PlaybackTime);
    }
    const bool bListener = AudioDevice && AudioDevice->HasListener();
    const FVector ListenerLocation = bListener ? AudioDevice->GetListenerLocation() : FVector(0, 0, 0);
    const FVector ListenerRight = bListener ? AudioDevice->GetListenerRotation().RotateVector(FVector(0, 1, 0)) : FVector(0, 1, 0);

    SDL_LockAudioDevice(Device);
    TArray<FMixVoice> Next;
    for (int32 Index = 0; Index < Active.Num(); ++Index)
    {
        const FActiveSound& Sound = Active[Index];
        if (!Sound.Sound) continue;
        FMixVoice* Voice = Voices.FindByPredicate([&](const FMixVoice& V) { return V.Id == Sound.Component && V.PlayId == Sound.PlayId; });
        FMixVoice Entry = Voice ? *Voice : FMixVoice();
        Entry.Id = Sound.Component;
        Entry.PlayId = Sound.PlayId;
        Entry.bLooping = Sound.Sound->IsLooping();
        Entry.TargetVolume = FMath::Max(Sound.FinalVolume, 0.f);
        Entry.TargetPitch = FMath::Clamp(Sound.Pitch, 0.1f, 4.f);
        Entry.LowPass = LowPassCoefficient(Sound.bLowPassEnabled, Sound.LowPassFrequency);
        Entry.TargetPan = 0.5f;
        if (Sound.bSpatialized && bListener)
        {
            const FVector Offset = Sound.Location - ListenerLocation;
            const double Distance = Offset.Size();
            if (Distance > 1.0) Entry.TargetPan = 0.5f - PanWidth * float(FVector::DotProduct(Offset / Distance, ListenerRight));
        }
        if (!Entry.HasSound() && Found[Index].Value)
        {
            // The stream started where the sound is in its play.
            Entry.Stream = Found[Index].Value;
            Entry.Position = 0.0;
            Entry.bFinished = false;
        }
        if (!Entry.HasSound() && Found[Index].Key)
        {
            // A new play (or samples just decoded) starts where the sound is in its play.
            Entry.Samples = Found[Index].Key;
            Entry.Position = double(Sound.PlaybackTime) * Entry.Samples->SampleRate;
            const double Frames = double(Entry.Samples->GetNumFrames());
            if (Entry.bLooping && Frames > 0) Entry.Position = std::fmod(Entry.Position, Frames);
            Entry.bFinished = !Entry.bLooping && Entry.Position >= Frames;
        }
        if (!Voice)
        {
            Entry.Volume = 0.f;
            Entry.Pitch = Entry.TargetPitch;
            Entry.Pan = Entry.TargetPan;
        }
        Next.Add(MoveTemp(Entry));
    }
    // A sound that stopped fades out over the next block instead of cutting off with a click.
    for (FMixVoice& Old : Voices)
    {
        const bool bKept = Next.ContainsByPredicate([&](const FMixVoice& V) { return V.Id == Old.Id && V.PlayId == Old.PlayId; });
        if (bKept || Old.bFinished || !Old.HasSound() || Old.Volume <= 0.f) continue;
        Old.TargetVolume = 0.f;
        Next.Add(MoveTemp(Old));
    }
    Voices = MoveTemp(Next);
    TArray<TSharedPtr<FSoundStream>> Streams;
    for (const FMixVoice& Voice : Voices)
        if (Voice.Stream) Streams.Add(Voice.Stream);
    SDL_UnlockAudioDevice(Device);
    // Decoded ahead outside the lock: the mix reads behind what is written.
    for (const TSharedPtr<FSoundStream>& Stream : Streams) Stream->Fill();
}

void FSdlAudioMixer::Callback(void* User, unsigned char* Stream, int Length)
{
    FSdlAudioMixer* Mixer = static_cast<FSdlAudioMixer*>(User);
    std::memset(Stream, 0, size_t(Length));
    MixVoices(Mixer->Voices, reinterpret_cast<float*>(Stream), Length / int(2 * sizeof(float)), &Mixer->Limiter);
}

void FSdlAudioMixer::MixVoices(TArray<FMixVoice>& Voices, float* Out, int32 Frames, FMasterLimiter* Limiter)
{
    if (Frames <= 0) return;
    for (FMixVoice& Voice : Voices)
    {
        const float FromVolume = Voice.Volume, ToVolume = Voice.TargetVolume;
        const float FromPitch = Voice.Pitch, ToPitch = Voice.TargetPitch;
        const float FromPan = Voice.Pan, ToPan = Voice.TargetPan;
        Voice.Volume = ToVolume;
        Voice.Pitch = ToPitch;
        Voice.Pan = ToPan;
        if (Voice.bFinished) continue;
        // Where the samples come from: the decoded sound, or what the stream has written so far.
        const FSoundFileData* S = Voice.Samples.Get();
        FSoundStream* Stream = Voice.Stream.Get();
        int32 Rate = 0, Channels = 0;
        int64 NumFrames = 0;
        bool bEnded = false;
        if (S && S->GetNumFrames() > 0 && S->SampleRate > 0) Rate = S->SampleRate, Channels = S->NumChannels, NumFrames = S->GetNumFrames();
        else if (Stream && Stream->GetSampleRate() > 0)
        {
            S = nullptr;
            Rate = Stream->GetSampleRate(), Channels = Stream->GetNumChannels();
            bEnded = Stream->HasEnded();
            NumFrames = Stream->GetWritten();
        }
        else continue;
        const double RateRatio = double(Rate) / double(SampleRate);
        const bool bStereo = Channels > 1;
        for (int32 F = 0; F < Frames; ++F)
        {
            if (Stream)
            {
                // A stream's timeline runs on through its loops: it ends only when a sound that does not
                // loop is all played, and waits (silent) for frames not decoded yet.
                if (Voice.Position >= double(NumFrames - (bEnded ? 0 : 1)))
                {
                    Voice.bFinished = bEnded;
                    break;
                }
            }
            else if (Voice.Position >= double(NumFrames))
            {
                if (!Voice.bLooping)
                {
                    Voice.bFinished = true;
                    break;
                }
                Voice.Position = std::fmod(Voice.Position, double(NumFrames));
            }
            const float Alpha = float(F + 1) / float(Frames);
            const float Gain = FromVolume + (ToVolume - FromVolume) * Alpha;
            const float Pan = FromPan + (ToPan - FromPan) * Alpha;
            float Left = S ? SampleAt(*S, NumFrames, Voice.Position, 0, Voice.bLooping) : StreamSampleAt(*Stream, NumFrames, Voice.Position, 0);
            float Right = !bStereo ? Left
                          : S  ? SampleAt(*S, NumFrames, Voice.Position, 1, Voice.bLooping)
                               : StreamSampleAt(*Stream, NumFrames, Voice.Position, 1);
            Voice.LowPassState[0] += (Left - Voice.LowPassState[0]) * Voice.LowPass;
            Voice.LowPassState[1] += (Right - Voice.LowPassState[1]) * Voice.LowPass;
            Left = Voice.LowPassState[0];
            Right = Voice.LowPassState[1];
            // Constant power across the pan; 1 on each side in the middle.
            const float LeftGain = std::sqrt(2.f * Pan), RightGain = std::sqrt(2.f * (1.f - Pan));
            Out[F * 2] += Left * Gain * LeftGain;
            Out[F * 2 + 1] += Right * Gain * RightGain;
            Voice.Position += double(FromPitch + (ToPitch - FromPitch) * Alpha) * RateRatio;
        }
        if (Stream) Stream->ReleaseBefore(int64(Voice.Position));
    }
    if (Limiter)
        Limiter->Process(Out, Frames);
    else
        for (int32 I = 0; I < Frames * 2; ++I) Out[I] = FMath::Clamp(Out[I], -1.f, 1.f);
}
