#pragma once
// A sound playing in the world (or in the player's ears, for a 2D sound): what it plays, how loud and
// how fast, its fades and parameters. Playback advances with the world's audio clock; the window back
// end mixes what the world's audio device lists.
#include "Engine/Audio/SoundAttenuation.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Map.h"
#include "Engine/Framework/SceneComponent.h"

class FAudioDevice;
class USoundBase;
class USoundClass;
class UAudioComponent;

enum class EAudioComponentPlayState : uint8
{
    Playing,
    Stopped,
    Paused,
    FadingIn,
    FadingOut
};

enum class EAudioFaderCurve : uint8
{
    Linear,
    Logarithmic,
    SCurve,
    Sin
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnAudioFinished);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnAudioFinishedNative, UAudioComponent*);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnAudioPlayStateChanged, EAudioComponentPlayState, PlayState);

class UAudioComponent : public USceneComponent
{
    KP_CLASS(UAudioComponent, USceneComponent)

public:
    UAudioComponent();

    USoundBase* Sound = nullptr;
    float VolumeMultiplier = 1.f;
    float PitchMultiplier = 1.f;
    // Destroys itself once the sound ends (one-shot sounds).
    bool bAutoDestroy = false;
    // Keeps playing while the game is paused.
    bool bIsUISound = false;
    bool bAllowSpatialization = true;
    bool bOverrideAttenuation = false;
    bool bStopWhenOwnerDestroyed = true;
    USoundClass* SoundClassOverride = nullptr;
    USoundAttenuation* AttenuationSettings = nullptr;
    FSoundAttenuationSettings AttenuationOverrides;

    // Fires once each time a play ends: finished, stopped or faded out.
    FOnAudioFinished OnAudioFinished;
    FOnAudioFinishedNative OnAudioFinishedNative;
    FOnAudioPlayStateChanged OnAudioPlayStateChanged;

    // Changing the sound of a playing component restarts it with the new one.
    void SetSound(USoundBase* NewSound);
    USoundBase* GetSound() const { return Sound; }
    // Starts (or restarts) from StartTime seconds in. No sound, or a non-looping one with no length,
    // ends at once (OnAudioFinished fires with the next audio update).
    virtual void Play(float StartTime = 0.f);
    virtual void Stop();
    void SetPaused(bool bPause);
    bool IsPlaying() const { return bPlaying; }
    bool IsPaused() const { return bPaused; }
    EAudioComponentPlayState GetPlayState() const;

    // Plays, rising from silence to FadeVolumeLevel over FadeInDuration.
    void FadeIn(float FadeInDuration, float FadeVolumeLevel = 1.f, float StartTime = 0.f,
                EAudioFaderCurve FadeCurve = EAudioFaderCurve::Linear);
    // Falls to FadeVolumeLevel over FadeOutDuration, then stops.
    void FadeOut(float FadeOutDuration, float FadeVolumeLevel, EAudioFaderCurve FadeCurve = EAudioFaderCurve::Linear);
    // Moves to a level over a time and stays playing.
    void AdjustVolume(float AdjustVolumeDuration, float AdjustVolumeLevel, EAudioFaderCurve FadeCurve = EAudioFaderCurve::Linear);
    // The fade's share of the volume now (1 with no fade).
    float GetFadeVolume() const { return FadeLevel; }

    void SetVolumeMultiplier(float NewVolumeMultiplier) { VolumeMultiplier = NewVolumeMultiplier; }
    void SetPitchMultiplier(float NewPitchMultiplier) { PitchMultiplier = NewPitchMultiplier; }
    void SetUISound(bool bInUISound) { bIsUISound = bInUISound; }
    void SetLowPassFilterEnabled(bool bInLowPassFilterEnabled) { bEnableLowPassFilter = bInLowPassFilterEnabled; }
    void SetLowPassFilterFrequency(float InLowPassFilterFrequency) { LowPassFilterFrequency = InLowPassFilterFrequency; }
    bool IsLowPassFilterEnabled() const { return bEnableLowPassFilter; }
    float GetLowPassFilterFrequency() const { return LowPassFilterFrequency; }

    // Named parameters the sound reads (engine revs, surface wetness ...).
    void SetFloatParameter(FName InName, float InFloat) { FloatParameters.Add(InName, InFloat); }
    void SetBoolParameter(FName InName, bool InBool) { BoolParameters.Add(InName, InBool); }
    void SetIntParameter(FName InName, int32 InInt) { IntParameters.Add(InName, InInt); }
    bool GetFloatParameter(FName InName, float& OutFloat) const;
    const TMap<FName, float>& GetFloatParameters() const { return FloatParameters; }

    // Seconds into the sound.
    float GetPlaybackTime() const { return float(PlaybackTime); }
    // Plays started so far: a mixer tells a restart from a play running on.
    int32 GetPlayCount() const { return PlayCount; }
    USoundClass* GetSoundClass() const;
    const FSoundAttenuationSettings* GetAttenuationSettingsToApply() const;
    // Component volume x fade x sound x class chain x active mixes (before distance attenuation).
    float GetEffectiveVolume() const;
    float GetEffectivePitch() const;

    // The audio device's per-frame step; Device is the one advancing it (found from the world when null).
    void AdvancePlayback(float DeltaTime, bool bWorldPaused, FAudioDevice* Device = nullptr);
    void BroadcastPendingFinish();

    void Activate(bool bReset = false) override;
    void Deactivate() override;

protected:
    void OnUnregister() override;
    void BeginDestroy() override;

private:
    FAudioDevice* GetAudioDevice() const;
    // The pitch before the mixes, which multiply it by MixPitch.
    float PitchWithMix(float MixPitch) const;
    void StartFade(float Duration, float Target, bool bStopAtEnd, EAudioComponentPlayState FadeState);
    // Ends the play; Broadcast says whether listeners hear about it.
    void EndPlayback(bool bBroadcast);
    void Finish();
    void SetPlayState(EAudioComponentPlayState NewState);

    bool bPlaying = false;
    bool bPaused = false;
    bool bPendingFinish = false;
    bool bEnableLowPassFilter = false;
    float LowPassFilterFrequency = 20000.f;
    double PlaybackTime = 0.0;
    int32 PlayCount = 0;
    float FadeLevel = 1.f;
    float FadeFrom = 1.f;
    float FadeTo = 1.f;
    float FadeDuration = 0.f;
    float FadeElapsed = 0.f;
    bool bFading = false;
    bool bStopAtFadeEnd = false;
    EAudioComponentPlayState FadeState = EAudioComponentPlayState::Playing;
    EAudioComponentPlayState LastPlayState = EAudioComponentPlayState::Stopped;
    TMap<FName, float> FloatParameters;
    TMap<FName, bool> BoolParameters;
    TMap<FName, int32> IntParameters;
};
