/*
 * Drives a play of one sound from start to end: it keeps the play position, fade and pause, and
 * tells listeners when the play state changes. Play puts the component on the list of its world's
 * audio device, whose updates then call AdvancePlayback to move the fade and the position until
 * the sound ends. EndPlayback clears the playing state before Finish calls the listeners, because
 * they may start a new play or destroy the component. Volume and pitch are worked out afresh on
 * each request from the component, its sound, the sound class and the mixes.
 */
#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/SoundAttenuation.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Audio/SoundClass.h"
#include "Engine/Core/Math/MathUtility.h"

#include <cmath>

KP_BEGIN_CLASS(UAudioComponent)
    KP_PROPERTY(VolumeMultiplier, Editable)
    KP_PROPERTY(PitchMultiplier, Editable)
    KP_PROPERTY(bAutoDestroy, Editable)
    KP_PROPERTY(bIsUISound, Editable)
    KP_PROPERTY(bAllowSpatialization, Editable)
    KP_PROPERTY(bOverrideAttenuation, Editable)
KP_END_CLASS()

namespace
{
// Float sums of frame times land a hair short of a sound's end.
constexpr double EndTolerance = 1.e-4;
} // namespace

UAudioComponent::UAudioComponent()
{
    bAutoActivate = true;
}

FAudioDevice* UAudioComponent::GetAudioDevice() const
{
    return FAudioDevice::GetForWorld(GetWorld());
}

void UAudioComponent::SetSound(USoundBase* NewSound)
{
    const bool bWasPlaying = bPlaying;
    // The old play ends while Sound still points at the old sound. OnAudioFinished stays silent
    // for it, though play-state listeners do hear Stopped.
    if (bWasPlaying) EndPlayback(false);
    Sound = NewSound;
    if (bWasPlaying) Play(0.f);
}

void UAudioComponent::Play(float StartTime)
{
    // A restart ends the running play without firing OnAudioFinished, so an auto-destroy component
    // is not destroyed by being played again.
    if (bPlaying) EndPlayback(false);
    ++PlayCount;
    bPaused = false;
    bFading = false;
    bStopAtFadeEnd = false;
    FadeLevel = 1.f;
    PlaybackTime = FMath::Max(0.0, double(StartTime));

    const bool bHasLength = Sound && (Sound->IsLooping() || Sound->Duration > 0.f);
    // A start at or beyond the end counts as empty: with a Duration of 2, a StartTime of 2 ends at
    // once, while a looping sound wraps instead.
    const bool bPastEnd = Sound && !Sound->IsLooping() && PlaybackTime >= double(Sound->Duration) - EndTolerance;
    if (!bHasLength || bPastEnd)
    {
        // Nothing to hear: the play ends as soon as it starts.
        if (FAudioDevice* Device = GetAudioDevice())
        {
            bPendingFinish = true;
            Device->QueueFinished(this);
        }
        else
        {
            // With no device there is no update to deliver the finish later, so listeners hear it
            // inside this call. They may destroy the component, hence the return straight after.
            Finish();
        }
        return;
    }
    // A 3 second loop started at 7 seconds begins 1 second in.
    if (Sound->IsLooping() && Sound->Duration > 0.f) PlaybackTime = std::fmod(PlaybackTime, double(Sound->Duration));
    bPlaying = true;
    if (FAudioDevice* Device = GetAudioDevice()) Device->AddActiveComponent(this);
    SetPlayState(GetPlayState());
}

void UAudioComponent::Stop()
{
    // A queued finish from an earlier empty play is heard anyway; a play started since still stops.
    if (!bPlaying) return;
    EndPlayback(true);
}

void UAudioComponent::SetPaused(bool bPause)
{
    if (!bPlaying || bPaused == bPause) return;
    bPaused = bPause;
    SetPlayState(GetPlayState());
}

// The order of the tests matters: a pause hides a running fade, and the fade's state shows again
// on resuming.
EAudioComponentPlayState UAudioComponent::GetPlayState() const
{
    if (!bPlaying) return EAudioComponentPlayState::Stopped;
    if (bPaused) return EAudioComponentPlayState::Paused;
    if (bFading) return FadeState;
    return EAudioComponentPlayState::Playing;
}

// A fade starts from the current level, so one begun during another goes on without a jump.
// Halfway through a fade from 1 to 0, a new one starts at 0.5. A Duration of zero or less takes
// effect here at once, which also keeps AdvancePlayback from dividing by zero.
void UAudioComponent::StartFade(float Duration, float Target, bool bStopAtEnd, EAudioComponentPlayState InFadeState)
{
    Target = FMath::Max(0.f, Target);
    if (Duration <= 0.f)
    {
        bFading = false;
        FadeLevel = Target;
        if (bStopAtEnd) Stop();
        SetPlayState(GetPlayState());
        return;
    }
    FadeFrom = FadeLevel;
    FadeTo = Target;
    FadeDuration = Duration;
    FadeElapsed = 0.f;
    bFading = true;
    bStopAtFadeEnd = bStopAtEnd;
    FadeState = InFadeState;
    SetPlayState(GetPlayState());
}

void UAudioComponent::FadeIn(float FadeInDuration, float FadeVolumeLevel, float StartTime, EAudioFaderCurve)
{
    Play(StartTime);
    if (!bPlaying) return;
    // Play has just set the level to 1, so silence must be set after it and before StartFade reads
    // the level as its starting point.
    FadeLevel = 0.f;
    StartFade(FadeInDuration, FadeVolumeLevel, false, EAudioComponentPlayState::FadingIn);
}

void UAudioComponent::FadeOut(float FadeOutDuration, float FadeVolumeLevel, EAudioFaderCurve)
{
    if (!bPlaying) return;
    StartFade(FadeOutDuration, FadeVolumeLevel, true, EAudioComponentPlayState::FadingOut);
}

void UAudioComponent::AdjustVolume(float AdjustVolumeDuration, float AdjustVolumeLevel, EAudioFaderCurve)
{
    if (!bPlaying) return;
    StartFade(AdjustVolumeDuration, AdjustVolumeLevel, false, EAudioComponentPlayState::Playing);
}

bool UAudioComponent::GetFloatParameter(FName InName, float& OutFloat) const
{
    const float* Found = FloatParameters.Find(InName);
    if (!Found) return false;
    OutFloat = *Found;
    return true;
}

USoundClass* UAudioComponent::GetSoundClass() const
{
    if (SoundClassOverride) return SoundClassOverride;
    return Sound ? Sound->GetSoundClass() : nullptr;
}

const FSoundAttenuationSettings* UAudioComponent::GetAttenuationSettingsToApply() const
{
    // The most specific settings win: the component's own overrides, then its shared asset, then
    // the sound's asset. Null means no attenuation at all.
    if (bOverrideAttenuation) return &AttenuationOverrides;
    if (AttenuationSettings) return &AttenuationSettings->Attenuation;
    if (Sound && Sound->AttenuationSettings) return &Sound->AttenuationSettings->Attenuation;
    return nullptr;
}

float UAudioComponent::GetEffectiveVolume() const
{
    float Volume = VolumeMultiplier * FadeLevel;
    if (Sound) Volume *= Sound->GetVolumeMultiplier() * Sound->GetParameterVolume(FloatParameters);
    const USoundClass* SoundClass = GetSoundClass();
    if (SoundClass) Volume *= SoundClass->GetEffectiveVolume();
    if (const FAudioDevice* Device = GetAudioDevice()) Volume *= Device->GetMixVolumeForClass(SoundClass);
    return FMath::Max(0.f, Volume);
}

// Takes the mix pitch as an argument so that AdvancePlayback can ask the device that is advancing
// it. The result is never negative, so playback can stand still but not run backwards.
float UAudioComponent::PitchWithMix(float MixPitch) const
{
    float Pitch = PitchMultiplier;
    if (Sound) Pitch *= Sound->GetPitchMultiplier() * Sound->GetParameterPitch(FloatParameters);
    if (const USoundClass* SoundClass = GetSoundClass()) Pitch *= SoundClass->GetEffectivePitch();
    return FMath::Max(0.f, Pitch * MixPitch);
}

float UAudioComponent::GetEffectivePitch() const
{
    const FAudioDevice* Device = GetAudioDevice();
    return PitchWithMix(Device ? Device->GetMixPitchForClass(GetSoundClass()) : 1.f);
}

void UAudioComponent::AdvancePlayback(float DeltaTime, bool bWorldPaused, FAudioDevice* Device)
{
    if (!bPlaying || bPaused) return;
    const USoundClass* SoundClass = GetSoundClass();
    const bool bRunsWhenPaused = bIsUISound || (SoundClass && SoundClass->Properties.bIsUISound);
    // Returning here freezes the fade along with the position, so both carry on from the same
    // point once the world runs again.
    if (bWorldPaused && !bRunsWhenPaused) return;

    if (bFading)
    {
        FadeElapsed += DeltaTime;
        const float Alpha = FMath::Clamp(FadeElapsed / FadeDuration, 0.f, 1.f);
        FadeLevel = FadeFrom + (FadeTo - FadeFrom) * Alpha;
        if (Alpha >= 1.f)
        {
            bFading = false;
            if (bStopAtFadeEnd)
            {
                EndPlayback(true);
                return;
            }
            SetPlayState(GetPlayState());
        }
    }

    if (!Sound) return;
    // The class is asked again: a play-state listener above may have changed the sound.
    const float Pitch = Device ? PitchWithMix(Device->GetMixPitchForClass(GetSoundClass())) : GetEffectivePitch();
    // Pitch scales how fast the sound is consumed: half a second at pitch 2 moves the position on
    // by a full second.
    PlaybackTime += double(DeltaTime) * double(Pitch);
    const double Length = Sound->Duration;
    if (Sound->IsLooping())
    {
        // The remainder is kept, so a 3 second loop reaching 3.1 goes on from 0.1 and does not
        // lose time at the seam.
        if (Length > 0.0) PlaybackTime = std::fmod(PlaybackTime, Length);
        return;
    }
    if (PlaybackTime >= Length - EndTolerance)
    {
        PlaybackTime = Length;
        EndPlayback(true);
    }
}

void UAudioComponent::BroadcastPendingFinish()
{
    if (!bPendingFinish) return;
    // Cleared before the broadcast, so a listener that starts another empty play can queue a new
    // finish.
    bPendingFinish = false;
    Finish();
}

void UAudioComponent::EndPlayback(bool bBroadcast)
{
    const bool bWasPlaying = bPlaying;
    bPlaying = false;
    bPaused = false;
    bFading = false;
    bStopAtFadeEnd = false;
    // Leaves the device's list before any listener runs; a listener that calls Play then adds the
    // component again and stays listed.
    if (FAudioDevice* Device = GetAudioDevice()) Device->RemoveActiveComponent(this);
    if (bWasPlaying && bBroadcast) Finish();
    else if (bWasPlaying) SetPlayState(EAudioComponentPlayState::Stopped);
}

void UAudioComponent::Finish()
{
    SetPlayState(EAudioComponentPlayState::Stopped);
    // Listeners may play again, destroy us, or both.
    const FWeakObjectPtr Self(this);
    OnAudioFinished.Broadcast();
    if (!Self.IsValid()) return;
    OnAudioFinishedNative.Broadcast(this);
    if (!Self.IsValid()) return;
    // Checked after the listeners: a component they have set playing again, or that waits on
    // another queued finish, must live on.
    if (bAutoDestroy && !bPlaying && !bPendingFinish) DestroyComponent();
}

void UAudioComponent::SetPlayState(EAudioComponentPlayState NewState)
{
    if (NewState == LastPlayState) return;
    // Stored before the broadcast, so a listener that changes the state again is compared with the
    // new state, not the old one.
    LastPlayState = NewState;
    OnAudioPlayStateChanged.Broadcast(NewState);
}

void UAudioComponent::Activate(bool bReset)
{
    Super::Activate(bReset);
    // Auto-activation plays only what there is to play.
    if (Sound && (bReset || !bPlaying)) Play(0.f);
}

void UAudioComponent::Deactivate()
{
    Stop();
    Super::Deactivate();
}

void UAudioComponent::OnUnregister()
{
    // Unlike Stop, this does not fire the finish delegates, and so cannot trigger auto-destroy
    // during unregistering.
    if (bPlaying && bStopWhenOwnerDestroyed) EndPlayback(false);
    Super::OnUnregister();
}

void UAudioComponent::BeginDestroy()
{
    // The device holds us weakly; it may already be gone with the world.
    bPlaying = false;
    bPendingFinish = false;
    Super::BeginDestroy();
}
