/*
 * Keeps a world's list of playing components and its sound mixes, and turns both into the volumes
 * and pitches a mixer reads. Update moves the mix fades first, then delivers queued finishes, then
 * advances each playing component, so the components hear this frame's mix levels. Components ask
 * back for their class's mix volume and pitch, which are answered from lists of resolved mixes and
 * overrides. Those lists hold raw pointers and are reused only while components are being
 * advanced, so each change to the mixes has to call ForgetResolvedMixes. Listeners may re-enter
 * nearly any of this during an update, which is why the loops that reach them run over copies of
 * weak pointers.
 */
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/AudioDeviceSubsystem.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Audio/SoundClass.h"
#include "Engine/Audio/SoundMix.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/World.h"

namespace
{
float Lerp(float A, float B, float Alpha)
{
    return A + (B - A) * Alpha;
}

// An adjuster reaches its own class, and classes below it only when bApplyToChildren is set. A
// sound without a class is reached by none.
bool AdjusterReaches(const FSoundClassAdjuster& Adjuster, const USoundClass* SoundClass)
{
    if (!Adjuster.SoundClassObject || !SoundClass) return false;
    if (Adjuster.SoundClassObject == SoundClass) return true;
    return Adjuster.bApplyToChildren && SoundClass->IsChildOf(Adjuster.SoundClassObject);
}
} // namespace

// Gives null when there is no world or the world has no audio subsystem, so callers must test the
// result.
FAudioDevice* FAudioDevice::GetForWorld(const UWorld* World)
{
    UAudioDeviceSubsystem* Subsystem = World ? World->GetSubsystem<UAudioDeviceSubsystem>() : nullptr;
    return Subsystem ? &Subsystem->GetAudioDevice() : nullptr;
}

// Moves in a straight line over FadeTime and then holds the target: from 1 to 0.2 over 2 seconds,
// half a second in gives 0.8. A FadeTime of zero gives the target at once and avoids the division.
float FAudioDevice::FClassOverride::Volume() const
{
    return FadeTime > 0.f ? Lerp(FromVolume, ToVolume, FMath::Clamp(Elapsed / FadeTime, 0.f, 1.f)) : ToVolume;
}

float FAudioDevice::FClassOverride::Pitch() const
{
    return FadeTime > 0.f ? Lerp(FromPitch, ToPitch, FMath::Clamp(Elapsed / FadeTime, 0.f, 1.f)) : ToPitch;
}

void FAudioDevice::Update(float DeltaTime, bool bGamePaused)
{
    UpdateMixes(DeltaTime);

    // Finishing may destroy components or start new sounds: work over a copy.
    TArray<TWeakObjectPtr<UAudioComponent>> NestedPending, NestedPlaying;
    const bool bOutermost = !bUpdating;
    bUpdating = true;
    // An update run from a listener uses its own local arrays, because clearing the shared scratch
    // would break the loop the outer update is still in.
    TArray<TWeakObjectPtr<UAudioComponent>>& Pending = bOutermost ? FinishingScratch : NestedPending;
    Pending.Reset();
    // PendingFinished is left empty by the swap, so a finish queued by a listener below waits for
    // the next update instead of extending this loop.
    std::swap(Pending, PendingFinished);
    for (const auto& Weak : Pending)
        if (UAudioComponent* Component = Weak.Get()) Component->BroadcastPendingFinish();
    Pending.Reset();

    ActiveComponents.RemoveAll([](const TWeakObjectPtr<UAudioComponent>& C) { return !C.IsValid(); });
    TArray<TWeakObjectPtr<UAudioComponent>>& Playing = bOutermost ? PlayingScratch : NestedPlaying;
    // Copied after the finishes were delivered, so a sound started by one of those listeners is
    // already advanced in this update. One started during the loop below waits for the next. A
    // component stopped meanwhile is still in the copy, but its AdvancePlayback returns at once.
    Playing = ActiveComponents;
    const bool bWasKeepingMixes = bKeepResolvedMixes;
    // From here the resolved mixes are shared between components instead of being rebuilt for each
    // question. The previous value is put back afterwards, so a nested update leaves the outer one
    // still sharing.
    bKeepResolvedMixes = true;
    for (const auto& Weak : Playing)
        if (UAudioComponent* Component = Weak.Get()) Component->AdvancePlayback(DeltaTime, bGamePaused, this);
    bKeepResolvedMixes = bWasKeepingMixes;
    Playing.Reset();
    ForgetResolvedMixes();
    if (bOutermost) bUpdating = false;
}

void FAudioDevice::AddActiveComponent(UAudioComponent* Component)
{
    if (!Component) return;
    // A component is listed once at most; a second entry would advance its playback twice per
    // update.
    if (!ActiveComponents.ContainsByPredicate([&](const TWeakObjectPtr<UAudioComponent>& C) { return C.Get() == Component; }))
        ActiveComponents.Add(Component);
}

void FAudioDevice::RemoveActiveComponent(UAudioComponent* Component)
{
    // Entries whose component has died are swept out on the same pass.
    ActiveComponents.RemoveAll([&](const TWeakObjectPtr<UAudioComponent>& C) { return !C.IsValid() || C.Get() == Component; });
}

void FAudioDevice::QueueFinished(UAudioComponent* Component)
{
    if (Component) PendingFinished.Add(Component);
}

int32 FAudioDevice::GetNumActiveSounds() const
{
    int32 Count = 0;
    for (const auto& C : ActiveComponents)
        if (C.IsValid() && C->IsPlaying()) ++Count;
    return Count;
}

void FAudioDevice::GetActiveSounds(TArray<FActiveSound>& OutSounds) const
{
    OutSounds.Reset();
    for (const auto& Weak : ActiveComponents)
    {
        UAudioComponent* Component = Weak.Get();
        // A paused component still counts as playing, so it stays in the output with its position
        // and play number. Only its FinalVolume is forced to zero further down.
        if (!Component || !Component->IsPlaying()) continue;
        FActiveSound& Active = OutSounds.AddDefaulted_GetRef();
        Active.Component = Component;
        Active.Sound = Component->GetSound();
        Active.Volume = Component->GetEffectiveVolume();
        Active.Pitch = Component->GetEffectivePitch();
        Active.PlaybackTime = Component->GetPlaybackTime();
        Active.PlayId = Component->GetPlayCount();
        Active.Location = Component->GetComponentLocation();
        Active.bLowPassEnabled = Component->IsLowPassFilterEnabled();
        Active.LowPassFrequency = Component->GetLowPassFilterFrequency();
        const FSoundAttenuationSettings* Attenuation = Component->GetAttenuationSettingsToApply();
        Active.bSpatialized = Attenuation && Attenuation->bSpatialize && Component->bAllowSpatialization && !Component->bIsUISound;
        Active.FinalVolume = Active.Volume;
        // Distance counts only once a listener has been set. Until then, and for UI components,
        // FinalVolume equals Volume.
        if (Attenuation && bHasListener && !Component->bIsUISound)
            Active.FinalVolume *= Attenuation->Evaluate(float(FVector::Dist(ListenerLocation, Active.Location)));
        if (Component->IsPaused()) Active.FinalVolume = 0.f;
    }
}

void FAudioDevice::StopAllSounds()
{
    // Stop removes the component from ActiveComponents and calls listeners, so the loop needs a
    // list that does not change under it.
    const TArray<TWeakObjectPtr<UAudioComponent>> Playing = ActiveComponents;
    for (const auto& Weak : Playing)
        if (UAudioComponent* Component = Weak.Get()) Component->Stop();
    ActiveComponents.Reset();
}

// The same mix can be both the base and a pushed modifier, as two separate entries, so bBase is
// part of the key. The returned pointer is good only until Mixes next changes.
FAudioDevice::FMixState* FAudioDevice::FindMix(const USoundMix* Mix, bool bBase)
{
    for (FMixState& State : Mixes)
        if (State.bBase == bBase && State.Mix.Get() == Mix) return &State;
    return nullptr;
}

void FAudioDevice::SetBaseSoundMix(USoundMix* Mix)
{
    ForgetResolvedMixes();
    Mixes.RemoveAll([](const FMixState& S) { return S.bBase; });
    if (!Mix) return;
    FMixState& State = Mixes.AddDefaulted_GetRef();
    State.Mix = FWeakObjectPtr(Mix);
    State.bBase = true;
    // The base mix is fully on at once: UpdateMixes does not advance base entries, so no fade or
    // delay applies to them.
    State.Level = 1.f;
}

USoundMix* FAudioDevice::GetBaseSoundMix() const
{
    for (const FMixState& State : Mixes)
        if (State.bBase) return static_cast<USoundMix*>(State.Mix.Get());
    return nullptr;
}

void FAudioDevice::PushSoundMixModifier(USoundMix* Mix)
{
    ForgetResolvedMixes();
    if (!Mix) return;
    if (FMixState* State = FindMix(Mix, false))
    {
        ++State->PushCount;
        if (State->bFadingOut)
        {
            // Pushed again while fading out: it comes back from where it is.
            State->bFadingOut = false;
            State->Elapsed = 0.f;
        }
        return;
    }
    FMixState& State = Mixes.AddDefaulted_GetRef();
    State.Mix = FWeakObjectPtr(Mix);
    State.PushCount = 1;
    // A mix with neither fade nor delay is heard at once, without waiting for the next update to
    // raise its level.
    State.Level = Mix->FadeInTime > 0.f || Mix->InitialDelay > 0.f ? 0.f : 1.f;
}

void FAudioDevice::PopSoundMixModifier(USoundMix* Mix)
{
    ForgetResolvedMixes();
    // A null mix would match the entry of a mix that has died since it was pushed.
    if (!Mix) return;
    FMixState* State = FindMix(Mix, false);
    // A mix that has let go by itself is already at a count of zero, so a late pop leaves its
    // fade-out running.
    if (!State || State->PushCount <= 0) return;
    if (--State->PushCount > 0) return;
    // A mix still at level 0, for example one waiting out its InitialDelay, has nothing to fade
    // and is removed at once.
    if (Mix->FadeOutTime > 0.f && State->Level > 0.f)
    {
        State->bFadingOut = true;
        return;
    }
    Mixes.RemoveAll([&](const FMixState& S) { return !S.bBase && S.Mix.Get() == Mix; });
}

void FAudioDevice::ClearSoundMixModifiers()
{
    ForgetResolvedMixes();
    Mixes.RemoveAll([](const FMixState& S) { return !S.bBase; });
}

// A pushed mix that is fading out has a count of zero and is reported as inactive, although it can
// still be heard.
bool FAudioDevice::IsSoundMixActive(const USoundMix* Mix) const
{
    for (const FMixState& State : Mixes)
        if (State.Mix.Get() == Mix && (State.bBase || State.PushCount > 0)) return true;
    return false;
}

void FAudioDevice::UpdateMixes(float DeltaTime)
{
    ForgetResolvedMixes();
    // Each mix and override is looked up once here, and what is left is what the sounds of this update
    // hear (the order kept as it was).
    ResolvedMixes.Reset();
    int32 Kept = 0;
    for (int32 Index = 0; Index < Mixes.Num(); ++Index)
    {
        FMixState& State = Mixes[Index];
        const USoundMix* Mix = static_cast<const USoundMix*>(State.Mix.Get());
        if (Mix && !State.bBase) AdvanceMix(State, *Mix, DeltaTime);
        // Drops mixes whose object has died and those that have finished fading out.
        if (!Mix || (State.bFadingOut && State.Level <= 0.f)) continue;
        if (Kept != Index) Mixes[Kept] = std::move(State);
        // Level is read from Mixes[Kept] because State may just have been moved from. One resolved
        // entry is added per kept mix, so both arrays share their indices, which the override loop
        // below relies on.
        ResolvedMixes.Add(FResolvedMix{Mix, Mixes[Kept].Level});
        ++Kept;
    }
    Mixes.SetNum(Kept);

    ResolvedOverrides.Reset();
    Kept = 0;
    for (int32 Index = 0; Index < ClassOverrides.Num(); ++Index)
    {
        FClassOverride& Override = ClassOverrides[Index];
        Override.Elapsed += DeltaTime;
        // An override's mix is nearly always one of the mixes just looked up (the same handle: the same
        // object), which is taken as it was found rather than looked up again.
        const USoundMix* Mix = nullptr;
        int32 Known = 0;
        while (Known < Mixes.Num() && Mixes[Known].Mix != Override.Mix)
            ++Known;
        if (Known < Mixes.Num())
            Mix = ResolvedMixes[Known].Mix;
        else
            Mix = static_cast<const USoundMix*>(Override.Mix.Get());
        const USoundClass* SoundClass = Mix ? static_cast<const USoundClass*>(Override.SoundClass.Get()) : nullptr;
        // An override goes when its mix or class has died, or when its clearing fade has run out.
        // Its time runs on even while its mix is not active.
        if (!SoundClass || (Override.bClearing && Override.Elapsed >= Override.FadeTime)) continue;
        if (Kept != Index) ClassOverrides[Kept] = std::move(Override);
        const FClassOverride& Left = ClassOverrides[Kept];
        ResolvedOverrides.Add(FResolvedOverride{Mix, SoundClass, Left.bApplyToChildren, Left.Volume(), Left.Pitch()});
        ++Kept;
    }
    ClassOverrides.SetNum(Kept);
    bMixesResolved = true;
}

void FAudioDevice::AdvanceMix(FMixState& State, const USoundMix& Mix, float DeltaTime)
{
    State.Elapsed += DeltaTime;
    if (State.bFadingOut)
    {
        // The level falls from wherever it stands: with a FadeOutTime of 2, an update of 0.1
        // seconds takes off 0.05, so a mix at 0.5 is gone in one second.
        State.Level = Mix.FadeOutTime > 0.f ? State.Level - DeltaTime / Mix.FadeOutTime : 0.f;
        return;
    }
    const float SinceDelay = State.Elapsed - Mix.InitialDelay;
    // During the delay the level is left alone: 0 for a newly pushed mix, or the level already
    // reached for one pushed again while fading out.
    if (SinceDelay < 0.f) return;
    State.Level = Mix.FadeInTime > 0.f ? FMath::Min(1.f, State.Level + DeltaTime / Mix.FadeInTime) : 1.f;
    // A mix with a duration lets go by itself.
    if (Mix.Duration >= 0.f && SinceDelay >= Mix.FadeInTime + Mix.Duration)
    {
        State.PushCount = 0;
        State.bFadingOut = true;
    }
}

FAudioDevice::FClassOverride* FAudioDevice::FindOverride(const USoundMix* Mix, const USoundClass* SoundClass)
{
    for (FClassOverride& O : ClassOverrides)
        if (O.Mix.Get() == Mix && O.SoundClass.Get() == SoundClass) return &O;
    return nullptr;
}

void FAudioDevice::SetSoundMixClassOverride(USoundMix* Mix, USoundClass* SoundClass, float Volume, float Pitch,
                                            float FadeInTime, bool bApplyToChildren)
{
    ForgetResolvedMixes();
    if (!Mix || !SoundClass) return;
    FClassOverride* Override = FindOverride(Mix, SoundClass);
    float FromVolume = 1.f, FromPitch = 1.f;
    if (Override)
    {
        // An override already in force, even one being cleared, is taken up from its current
        // values, so the sound does not jump.
        FromVolume = Override->Volume();
        FromPitch = Override->Pitch();
    }
    else
    {
        // A new override starts from what the mix itself sets for exactly this class, or from 1 if
        // it sets nothing.
        for (const FSoundClassAdjuster& Adjuster : Mix->SoundClassEffects)
        {
            if (Adjuster.SoundClassObject != SoundClass) continue;
            FromVolume = Adjuster.VolumeAdjuster;
            FromPitch = Adjuster.PitchAdjuster;
        }
        Override = &ClassOverrides.AddDefaulted_GetRef();
        Override->Mix = FWeakObjectPtr(Mix);
        Override->SoundClass = FWeakObjectPtr(SoundClass);
    }
    Override->FromVolume = FromVolume;
    Override->FromPitch = FromPitch;
    Override->ToVolume = Volume;
    Override->ToPitch = Pitch;
    Override->FadeTime = FMath::Max(0.f, FadeInTime);
    Override->Elapsed = 0.f;
    Override->bApplyToChildren = bApplyToChildren;
    Override->bClearing = false;
}

void FAudioDevice::ClearSoundMixClassOverride(USoundMix* Mix, USoundClass* SoundClass, float FadeOutTime)
{
    ForgetResolvedMixes();
    if (!Mix || !SoundClass) return;
    FClassOverride* Override = FindOverride(Mix, SoundClass);
    if (!Override) return;
    if (FadeOutTime <= 0.f)
    {
        ClassOverrides.RemoveAll([&](const FClassOverride& O) { return &O == Override; });
        return;
    }
    // Back to what the mix itself says for the class, then gone.
    float ToVolume = 1.f, ToPitch = 1.f;
    for (const FSoundClassAdjuster& Adjuster : Mix->SoundClassEffects)
    {
        if (Adjuster.SoundClassObject != SoundClass) continue;
        ToVolume = Adjuster.VolumeAdjuster;
        ToPitch = Adjuster.PitchAdjuster;
    }
    // The current values must be taken before the targets, FadeTime and Elapsed are overwritten,
    // since Volume and Pitch are computed from those fields.
    Override->FromVolume = Override->Volume();
    Override->FromPitch = Override->Pitch();
    Override->ToVolume = ToVolume;
    Override->ToPitch = ToPitch;
    Override->FadeTime = FadeOutTime;
    Override->Elapsed = 0.f;
    Override->bClearing = true;
}

// Must be called by whatever changes Mixes or ClassOverrides. Otherwise the components still to be
// advanced in this update would go on hearing the old values.
void FAudioDevice::ForgetResolvedMixes()
{
    bMixesResolved = false;
}

void FAudioDevice::ResolveMixes() const
{
    ResolvedMixes.Reset();
    for (const FMixState& State : Mixes)
        if (const USoundMix* Mix = static_cast<const USoundMix*>(State.Mix.Get()))
            ResolvedMixes.Add(FResolvedMix{Mix, State.Level});
    ResolvedOverrides.Reset();
    // Overrides with a dead mix or class may end up in this list as null. They do no harm, as
    // AdjustForClass matches a live mix and AdjusterReaches refuses a null class.
    for (const FClassOverride& O : ClassOverrides)
        ResolvedOverrides.Add(FResolvedOverride{static_cast<const USoundMix*>(O.Mix.Get()),
                                                static_cast<const USoundClass*>(O.SoundClass.Get()), O.bApplyToChildren,
                                                O.Volume(), O.Pitch()});
    bMixesResolved = true;
}

void FAudioDevice::AdjustForClass(const USoundMix* Mix, const USoundClass* SoundClass, float& InOutVolume, float& InOutPitch) const
{
    for (const FSoundClassAdjuster& Adjuster : Mix->SoundClassEffects)
    {
        bool bOverridden = false;
        for (const FResolvedOverride& O : ResolvedOverrides)
            bOverridden |= O.Mix == Mix && O.SoundClass == Adjuster.SoundClassObject;
        // An override replaces the mix's own adjuster for the same class and does not stack with
        // it: an adjuster of 0.5 with an override now at 0.8 gives 0.8, not 0.4. Adjusters for
        // other classes, such as a parent, still multiply in.
        if (bOverridden || !AdjusterReaches(Adjuster, SoundClass)) continue;
        InOutVolume *= Adjuster.VolumeAdjuster;
        InOutPitch *= Adjuster.PitchAdjuster;
    }
    for (const FResolvedOverride& O : ResolvedOverrides)
    {
        if (O.Mix != Mix) continue;
        // The override is dressed as an adjuster so that both follow the same rule for child
        // classes.
        FSoundClassAdjuster Adjuster;
        Adjuster.SoundClassObject = const_cast<USoundClass*>(O.SoundClass);
        Adjuster.bApplyToChildren = O.bApplyToChildren;
        if (!AdjusterReaches(Adjuster, SoundClass)) continue;
        InOutVolume *= O.Volume;
        InOutPitch *= O.Pitch;
    }
}

void FAudioDevice::MixForClass(const USoundClass* SoundClass, float& OutVolume, float& OutPitch) const
{
    // Outside the playing loop of an update the lists are rebuilt for each question, because
    // objects behind their raw pointers may have died since.
    if (!bMixesResolved || !bKeepResolvedMixes) ResolveMixes();
    OutVolume = 1.f;
    OutPitch = 1.f;
    for (const FResolvedMix& Resolved : ResolvedMixes)
    {
        float MixVolume = 1.f, MixPitch = 1.f;
        AdjustForClass(Resolved.Mix, SoundClass, MixVolume, MixPitch);
        const float Level = FMath::Clamp(Resolved.Level, 0.f, 1.f);
        // Level blends between no effect and the full adjustment: a mix that halves the volume
        // gives 0.75 at level 0.5. Mixes multiply, so their order does not matter.
        OutVolume *= Lerp(1.f, MixVolume, Level);
        OutPitch *= Lerp(1.f, MixPitch, Level);
    }
}

float FAudioDevice::GetMixVolumeForClass(const USoundClass* SoundClass) const
{
    float Volume = 1.f, Pitch = 1.f;
    MixForClass(SoundClass, Volume, Pitch);
    return Volume;
}

float FAudioDevice::GetMixPitchForClass(const USoundClass* SoundClass) const
{
    float Volume = 1.f, Pitch = 1.f;
    MixForClass(SoundClass, Volume, Pitch);
    return Pitch;
}

void FAudioDevice::SetListener(const FVector& Location, const FRotator& Rotation)
{
    ListenerLocation = Location;
    ListenerRotation = Rotation;
    // Switches on distance attenuation in GetActiveSounds, which until now has left it out rather
    // than measure from the default origin.
    bHasListener = true;
}
