/*
 * Checks sound playback, fades, sound classes and sound mixes by stepping a small world and
 * reading back play states, finish counts, volumes and playback times. Each test builds its own
 * FAudioFixture, which opens an empty level and makes sounds, classes and mixes in memory. Time
 * moves only through the fixture's Play, in steps of 0.1 seconds, so the durations and fades are
 * chosen around that step. Expected volumes and speeds are products of the component's multiplier,
 * its fade, the class chain and the active mixes.
 */
#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/SoundClass.h"
#include "Engine/Audio/SoundMix.h"
#include "Engine/Audio/SoundWave.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Support/PlayTest.h"

#include <gtest/gtest.h>

namespace
{
// World and Device are plain pointers into the level opened by Play, so they are good only as long
// as the fixture lives.
struct FAudioFixture
{
    FPlayTest Play;
    UWorld* World = nullptr;
    FAudioDevice* Device = nullptr;

    FAudioFixture()
    {
        // At 0.1 seconds a step, StepSeconds(0.5) makes five updates; the expected playback times
        // and fade values below count on this step.
        Play.FixedDt = 0.1f;
        World = Play.OpenBuiltLevel([](UWorld&) {});
        Device = FAudioDevice::GetForWorld(World);
    }

    // A sound here is just a length, a loop flag and an optional class. With no class given, no
    // class volume or class adjuster applies to it.
    USoundWave* Sound(float Duration, bool bLooping = false, USoundClass* Class = nullptr)
    {
        USoundWave* Wave = NewObject<USoundWave>(World);
        Wave->Duration = Duration;
        Wave->bLooping = bLooping;
        Wave->SoundClassObject = Class;
        return Wave;
    }

    // Without a parent the class is the root of its own chain, so adjusters on other classes do
    // not reach it.
    USoundClass* Class(const TCHAR* Name, USoundClass* Parent = nullptr)
    {
        USoundClass* SoundClass = NewObject<USoundClass>(World, FName(Name));
        SoundClass->SetParent(Parent);
        return SoundClass;
    }

    // A mix that comes in and goes at once, changing each class given by Volume and Pitch.
    USoundMix* InstantMix(std::initializer_list<USoundClass*> Classes, float Volume, float Pitch, bool bApplyToChildren = false)
    {
        // An empty class list is allowed and gives a mix that changes nothing by itself but can
        // still carry overrides. Zero fade times make pushes and pops take full effect without
        // waiting for a fade.
        USoundMix* Mix = NewObject<USoundMix>(World);
        Mix->FadeInTime = 0.f;
        Mix->FadeOutTime = 0.f;
        for (USoundClass* SoundClass : Classes)
        {
            FSoundClassAdjuster Adjuster;
            Adjuster.SoundClassObject = SoundClass;
            Adjuster.VolumeAdjuster = Volume;
            Adjuster.PitchAdjuster = Pitch;
            Adjuster.bApplyToChildren = bApplyToChildren;
            Mix->SoundClassEffects.Add(Adjuster);
        }
        return Mix;
    }
};

// Counts how often a component reports its end. The handler captures this, so the counter must
// stay at its address for as long as a watched component can still finish.
struct FFinishCounter
{
    int32 Count = 0;
    void Watch(UAudioComponent* Component)
    {
        Component->OnAudioFinishedNative.AddLambda([this](UAudioComponent*) { ++Count; });
    }
};
} // namespace

TEST(AudioPlayback, SoundFinishesAfterItsDurationOnce)
{
    FAudioFixture F;
    ASSERT_NE(F.Device, nullptr);
    // The last false turns off auto-destroy, so the component outlives its first end and can be
    // played again further down.
    UAudioComponent* Horn = UGameplayStatics::SpawnSound2D(F.World, F.Sound(3.f), 1.f, 1.f, 0.f, nullptr, false, false);
    ASSERT_NE(Horn, nullptr);
    FFinishCounter Finished;
    Finished.Watch(Horn);
    EXPECT_TRUE(Horn->IsPlaying());
    EXPECT_EQ(F.Device->GetNumActiveSounds(), 1);

    // One step short of the three seconds: the sound must still be running, and the next single
    // step must end it.
    F.Play.StepSeconds(2.9);
    EXPECT_TRUE(Horn->IsPlaying());
    EXPECT_EQ(Finished.Count, 0);
    F.Play.StepSeconds(0.1);
    EXPECT_FALSE(Horn->IsPlaying());
    EXPECT_EQ(Horn->GetPlayState(), EAudioComponentPlayState::Stopped);
    EXPECT_EQ(Finished.Count, 1);
    // More updates after the end must not report it a second time.
    F.Play.StepSeconds(1.0);
    EXPECT_EQ(Finished.Count, 1);
    EXPECT_EQ(F.Device->GetNumActiveSounds(), 0);

    // Starting part-way in leaves less to play.
    Horn->Play(2.5f);
    // Starting at 2.5 of 3 seconds leaves 0.5, so five steps bring the second end and the count
    // goes from 1 to 2.
    F.Play.StepSeconds(0.5);
    EXPECT_EQ(Finished.Count, 2);
}

TEST(AudioPlayback, LoopsNeverFinishAndEmptySoundsFinishAtOnce)
{
    FAudioFixture F;
    UAudioComponent* Engine = UGameplayStatics::SpawnSound2D(F.World, F.Sound(1.5f, true));
    FFinishCounter EngineFinished;
    EngineFinished.Watch(Engine);
    F.Play.StepSeconds(10.0);
    EXPECT_TRUE(Engine->IsPlaying());
    // The playback time wraps at the loop length: ten seconds are six rounds of 1.5 and one second
    // into the seventh, never 10.
    EXPECT_LT(Engine->GetPlaybackTime(), 1.5f);
    EXPECT_EQ(EngineFinished.Count, 0);
    // A looping sound reports the indefinite constant instead of its Duration of 1.5, so callers
    // must not treat the result as the length of one round.
    EXPECT_EQ(F.Sound(1.5f, true)->GetDuration(), INDEFINITELY_LOOPING_DURATION);
    // Stopping by hand also counts as an end, but only while something plays: the second Stop
    // leaves the count at 1.
    Engine->Stop();
    EXPECT_EQ(EngineFinished.Count, 1);
    Engine->Stop();
    EXPECT_EQ(EngineFinished.Count, 1);

    // No sound, and a sound with no length: over before the next frame, heard once.
    for (USoundBase* Sound : {static_cast<USoundBase*>(nullptr), static_cast<USoundBase*>(F.Sound(0.f))})
    {
        // Built by hand because SpawnSound2D returns null for a null sound, as checked at the end
        // of this test; this way Play itself meets the missing sound.
        UAudioComponent* Component = NewObject<UAudioComponent>(F.World);
        Component->RegisterComponent();
        FFinishCounter Finished;
        Finished.Watch(Component);
        Component->SetSound(Sound);
        Component->Play();
        EXPECT_FALSE(Component->IsPlaying());
        // Play leaves the component not playing, but the finish report arrives with an update, so
        // the count is read only after stepping.
        F.Play.Step(2);
        EXPECT_EQ(Finished.Count, 1);
    }

    // PlaySound2D's component cleans itself up.
    UGameplayStatics::PlaySound2D(F.World, F.Sound(0.2f));
    EXPECT_EQ(F.Device->GetNumActiveSounds(), 1);
    // 0.2 seconds need two steps; the other two leave room for the cleanup.
    F.Play.Step(4);
    EXPECT_EQ(F.Device->GetNumActiveSounds(), 0);
    UGameplayStatics::PlaySound2D(F.World, nullptr);
    EXPECT_EQ(UGameplayStatics::SpawnSound2D(F.World, nullptr), nullptr);
}

TEST(AudioFades, LinearFadesOnTheWorldClock)
{
    FAudioFixture F;
    UAudioComponent* Music = UGameplayStatics::SpawnSound2D(F.World, F.Sound(60.f), 1.f, 1.f, 0.f, nullptr, false, false);
    FFinishCounter Finished;
    Finished.Watch(Music);

    // Fades from 0 to 1 over two seconds, so one second gives 0.5. The sound has no class and no
    // mix is active, so the effective volume equals the fade volume.
    Music->FadeIn(2.f, 1.f);
    EXPECT_EQ(Music->GetPlayState(), EAudioComponentPlayState::FadingIn);
    EXPECT_FLOAT_EQ(Music->GetFadeVolume(), 0.f);
    F.Play.StepSeconds(1.0);
    EXPECT_NEAR(Music->GetFadeVolume(), 0.5f, 1e-4);
    EXPECT_NEAR(Music->GetEffectiveVolume(), 0.5f, 1e-4);
    F.Play.StepSeconds(1.0);
    EXPECT_NEAR(Music->GetFadeVolume(), 1.f, 1e-4);
    EXPECT_EQ(Music->GetPlayState(), EAudioComponentPlayState::Playing);

    // Pausing the game holds the fade where it is.
    Music->AdjustVolume(1.f, 0.5f);
    // The fade from 1 to 0.5 over one second has just begun. A second spent paused must not move
    // it, or the next half second would not end at 0.75.
    F.World->SetPaused(true);
    F.Play.StepSeconds(1.0);
    EXPECT_NEAR(Music->GetFadeVolume(), 1.f, 1e-4);
    F.World->SetPaused(false);
    F.Play.StepSeconds(0.5);
    EXPECT_NEAR(Music->GetFadeVolume(), 0.75f, 1e-4);
    F.Play.StepSeconds(0.5);
    // AdjustVolume has reached its target of 0.5 here and the sound goes on; only a fade-out ends
    // it.
    EXPECT_TRUE(Music->IsPlaying());

    // The fade-out starts from the current 0.5, not from 1, so half of its second gives 0.25. On
    // reaching 0 the sound stops and reports its end once.
    Music->FadeOut(1.f, 0.f);
    EXPECT_EQ(Music->GetPlayState(), EAudioComponentPlayState::FadingOut);
    F.Play.StepSeconds(0.5);
    EXPECT_NEAR(Music->GetFadeVolume(), 0.25f, 1e-4);
    EXPECT_TRUE(Music->IsPlaying());
    F.Play.StepSeconds(0.5);
    EXPECT_FALSE(Music->IsPlaying());
    EXPECT_EQ(Finished.Count, 1);

    // A UI sound keeps playing through a pause.
    UAudioComponent* Click = UGameplayStatics::SpawnSound2D(F.World, F.Sound(0.5f), 1.f, 1.f, 0.f, nullptr, false, false);
    Click->bIsUISound = true;
    F.World->SetPaused(true);
    // 0.6 seconds outlast the 0.5-second sound, so it can only have ended if its time ran on while
    // the world was paused.
    F.Play.StepSeconds(0.6);
    EXPECT_FALSE(Click->IsPlaying());
    F.World->SetPaused(false);
}

TEST(AudioMixing, ClassChainAndMixAdjustersMultiplyAndPopBack)
{
    FAudioFixture F;
    USoundClass* Master = NewObject<USoundClass>(F.World, FName(TEXT("Master")));
    USoundClass* SFX = NewObject<USoundClass>(F.World, FName(TEXT("SFX")));
    USoundClass* Engines = NewObject<USoundClass>(F.World, FName(TEXT("Engines")));
    SFX->SetParent(Master);
    Engines->SetParent(SFX);
    Master->Properties.Volume = 0.8f;
    SFX->Properties.Volume = 0.5f;
    Engines->Properties.Volume = 0.5f;
    // The volumes multiply up the parent chain: 0.5 for Engines, 0.5 for SFX and 0.8 for Master
    // give 0.2.
    EXPECT_FLOAT_EQ(Engines->GetEffectiveVolume(), 0.2f);
    // A loop in the chain is refused rather than looping forever.
    Master->SetParent(Engines);
    // Master is already an ancestor of Engines, so the call must leave its parent as it was, null.
    EXPECT_EQ(Master->ParentClass, nullptr);

    UAudioComponent* Van = UGameplayStatics::SpawnSound2D(F.World, F.Sound(30.f, true, Engines));
    Van->SetVolumeMultiplier(0.5f);
    // The component's own multiplier comes on top of the chain: 0.5 x 0.2 = 0.1.
    EXPECT_FLOAT_EQ(Van->GetEffectiveVolume(), 0.1f);

    USoundMix* Pause = NewObject<USoundMix>(F.World);
    Pause->FadeInTime = 0.f;
    Pause->FadeOutTime = 0.f;
    FSoundClassAdjuster Quiet;
    // The adjuster names SFX while the van plays on Engines, so it reaches the van only through
    // bApplyToChildren.
    Quiet.SoundClassObject = SFX;
    Quiet.VolumeAdjuster = 0.25f;
    Quiet.bApplyToChildren = true;
    Pause->SoundClassEffects.Add(Quiet);

    UGameplayStatics::PushSoundMixModifier(F.World, Pause);
    UGameplayStatics::PushSoundMixModifier(F.World, Pause);
    // The second push raises a count but does not apply the mix again: 0.1 x 0.25 = 0.025, where
    // applying it twice would give 0.00625. It takes two pops to let go.
    EXPECT_FLOAT_EQ(Van->GetEffectiveVolume(), 0.025f);
    UGameplayStatics::PopSoundMixModifier(F.World, Pause);
    EXPECT_FLOAT_EQ(Van->GetEffectiveVolume(), 0.025f);   // pushed twice, popped once
    UGameplayStatics::PopSoundMixModifier(F.World, Pause);
    EXPECT_FLOAT_EQ(Van->GetEffectiveVolume(), 0.1f);

    // Without bApplyToChildren the adjuster stops at its own class.
    Pause->SoundClassEffects[0].bApplyToChildren = false;
    UGameplayStatics::PushSoundMixModifier(F.World, Pause);
    EXPECT_FLOAT_EQ(Van->GetEffectiveVolume(), 0.1f);
    UGameplayStatics::ClearSoundMixModifiers(F.World);

    // A mix with a fade comes in and goes out over its times.
    Pause->SoundClassEffects[0].bApplyToChildren = true;
    Pause->FadeInTime = 1.f;
    Pause->FadeOutTime = 1.f;
    UGameplayStatics::PushSoundMixModifier(F.World, Pause);
    F.Play.StepSeconds(0.5);
    // Halfway in, the factor lies midway between 1 and 0.25, so 0.625.
    EXPECT_NEAR(Van->GetEffectiveVolume(), 0.1f * 0.625f, 1e-5);
    F.Play.StepSeconds(0.5);
    EXPECT_NEAR(Van->GetEffectiveVolume(), 0.025f, 1e-5);
    // One pop is enough this time, as the mix was pushed once since the modifiers were cleared. It
    // stays active while it fades out and must be gone after its second.
    UGameplayStatics::PopSoundMixModifier(F.World, Pause);
    F.Play.StepSeconds(1.0);
    EXPECT_NEAR(Van->GetEffectiveVolume(), 0.1f, 1e-5);
    EXPECT_FALSE(F.Device->IsSoundMixActive(Pause));

    TArray<FActiveSound> Active;
    F.Device->GetActiveSounds(Active);
    ASSERT_EQ(Active.Num(), 1);
    EXPECT_EQ(Active[0].Component, Van);
    EXPECT_NEAR(Active[0].Volume, 0.1f, 1e-5);
}

TEST(AudioMixing, ClassOverrideFadesInAndClearsBack)
{
    FAudioFixture F;
    USoundClass* Music = NewObject<USoundClass>(F.World, FName(TEXT("Music")));
    USoundMix* Settings = NewObject<USoundMix>(F.World);
    Settings->FadeInTime = 0.f;
    UAudioComponent* Radio = UGameplayStatics::SpawnSound2D(F.World, F.Sound(100.f, false, Music));
    // Settings adjusts no class by itself. It has to be active for the overrides set on it to be
    // heard, and being the base mix makes it so.
    UGameplayStatics::SetBaseSoundMix(F.World, Settings);

    UGameplayStatics::SetSoundMixClassOverride(F.World, Settings, Music, 0.4f, 1.f, 1.f, true);
    F.Play.StepSeconds(0.5);
    // Half of the one-second fade from 1 to 0.4 gives 0.7.
    EXPECT_NEAR(Radio->GetEffectiveVolume(), 0.7f, 1e-5);
    F.Play.StepSeconds(0.5);
    EXPECT_NEAR(Radio->GetEffectiveVolume(), 0.4f, 1e-5);
    // A new override starts from where the old one stands.
    UGameplayStatics::SetSoundMixClassOverride(F.World, Settings, Music, 0.2f, 1.f, 0.f, true);
    // A zero fade time takes effect at once, so no step is needed before reading; the same goes
    // for the clear below.
    EXPECT_NEAR(Radio->GetEffectiveVolume(), 0.2f, 1e-5);

    UGameplayStatics::ClearSoundMixClassOverride(F.World, Settings, Music, 0.f);
    EXPECT_NEAR(Radio->GetEffectiveVolume(), 1.f, 1e-5);
}

TEST(AudioPlayback, AttachedSoundsFollowAndAttenuate)
{
    FAudioFixture F;
    AActor* Truck = F.Play.Spawn<AActor>(FVector(1000, 0, 0));
    USceneComponent* Root = NewObject<USceneComponent>(Truck);
    Truck->SetRootComponent(Root);
    Root->RegisterComponent();
    // The actor had no root component when it was spawned, so the position is set again once the
    // root exists and is registered.
    Root->SetWorldLocation(FVector(1000, 0, 0));

    // The sound loops, so it cannot run out; when the active count drops to 0 at the end,
    // destroying the truck is the cause.
    USoundWave* Reverse = F.Sound(2.f, true);
    UAudioComponent* Beep = UGameplayStatics::SpawnSoundAttached(Reverse, Root, NAME_None, FVector(0, 100, 0));
    ASSERT_NE(Beep, nullptr);
    EXPECT_EQ(Beep->GetOwner(), Truck);
    Beep->bOverrideAttenuation = true;
    Beep->AttenuationOverrides.SetInnerRadius(100.f);
    Beep->AttenuationOverrides.FalloffDistance = 1000.f;
    EXPECT_FLOAT_EQ(Beep->AttenuationOverrides.Evaluate(50.f), 1.f);
    // Full volume up to the inner radius of 100, then a straight line down over 1000: 600 lies 500
    // past the radius, halfway down.
    EXPECT_FLOAT_EQ(Beep->AttenuationOverrides.Evaluate(600.f), 0.5f);
    EXPECT_FLOAT_EQ(Beep->AttenuationOverrides.Evaluate(5000.f), 0.f);

    F.Device->SetListener(FVector(0, 100, 0), FRotator::ZeroRotator);
    TArray<FActiveSound> Active;
    F.Device->GetActiveSounds(Active);
    ASSERT_EQ(Active.Num(), 1);
    EXPECT_NEAR(Active[0].Location.X, 1000.0, 1e-6);
    EXPECT_TRUE(Active[0].bSpatialized);
    // The beep sits at (1000, 100, 0), which is 1000 from the listener. That is 900 past the inner
    // radius, leaving 1 - 900 / 1000 = 0.1.
    EXPECT_NEAR(Active[0].FinalVolume, 0.1f, 1e-5);

    // The sound goes with its actor.
    Truck->Destroy();
    F.Play.Step(1);
    EXPECT_EQ(F.Device->GetNumActiveSounds(), 0);
}

TEST(AudioPlayback, StopEndsAPlayStartedRightAfterAnEmptyOne)
{
    FAudioFixture F;
    UAudioComponent* Component = NewObject<UAudioComponent>(F.World);
    Component->RegisterComponent();
    FFinishCounter Finished;
    Finished.Watch(Component);
    Component->Play();   // nothing to play yet: its end is heard on the next update
    Component->SetSound(F.Sound(5.f));
    Component->Play();
    ASSERT_TRUE(Component->IsPlaying());
    // Stop must end the second play even though the report of the first, empty one is still
    // waiting.
    Component->Stop();
    EXPECT_FALSE(Component->IsPlaying());
    EXPECT_EQ(F.Device->GetNumActiveSounds(), 0);
    F.Play.Step(2);
    EXPECT_EQ(Finished.Count, 2);   // one end per play
}

TEST(AudioMixing, NullMixIsIgnoredOnceAPushedMixHasDied)
{
    FAudioFixture F;
    USoundClass* SFX = NewObject<USoundClass>(F.World);
    USoundMix* Mix = NewObject<USoundMix>(F.World);
    F.Device->PushSoundMixModifier(Mix);
    F.Device->SetSoundMixClassOverride(Mix, SFX, 0.5f, 1.f, 0.f, false);
    Mix->MarkAsGarbage();
    // Collecting now, with no step in between, leaves the device holding entries whose mix no
    // longer exists when the null calls arrive.
    FObjectLifetime::CollectGarbage();
    // The dead mix's entries linger until the next update; a null mix must not find them.
    F.Device->PopSoundMixModifier(nullptr);
    F.Device->ClearSoundMixClassOverride(nullptr, SFX, 1.f);
    F.Play.Step(1);
    // After the update the dead mix's override of 0.5 must be gone too, which leaves the class at
    // 1.
    EXPECT_FLOAT_EQ(F.Device->GetMixVolumeForClass(SFX), 1.f);
}

TEST(AudioMixing, MixPitchSetsPlaybackSpeedPerClassAndChangesMidUpdate)
{
    FAudioFixture F;
    USoundClass* SFX = F.Class(TEXT("SFX"));
    USoundClass* Engines = F.Class(TEXT("Engines"), SFX);
    USoundClass* Music = F.Class(TEXT("Music"));
    // The base mix halves the speed of SFX and, through its children, of Engines. Music is outside
    // that chain and keeps normal speed.
    UGameplayStatics::SetBaseSoundMix(F.World, F.InstantMix({SFX}, 1.f, 0.5f, true));

    // Played in this order, so one update advances the horn before the van and the radio.
    // The horn is held weakly: once it has ended it lets itself go.
    const TWeakObjectPtr<UAudioComponent> Horn = UGameplayStatics::SpawnSound2D(F.World, F.Sound(0.05f, false, Engines));
    UAudioComponent* Van = UGameplayStatics::SpawnSound2D(F.World, F.Sound(100.f, true, Engines));
    UAudioComponent* Radio = UGameplayStatics::SpawnSound2D(F.World, F.Sound(100.f, true, Music));
    Van->SetPitchMultiplier(1.5f);

    // The horn ends in the first update, and what its end pushes is heard by the sounds after it.
    USoundMix* Fast = F.InstantMix({Engines}, 1.f, 4.f);
    // The handler runs inside the device's update and changes the list of mixes while sounds are
    // still being advanced. It captures by reference, so Fast and the fixture must outlive the
    // horn.
    Horn->OnAudioFinishedNative.AddLambda([&](UAudioComponent*) { UGameplayStatics::PushSoundMixModifier(F.World, Fast); });

    // At half speed the 0.05-second horn needs 0.1 seconds, so it ends in exactly this one update.
    F.Play.StepSeconds(0.1);
    EXPECT_FALSE(Horn.IsValid() && Horn->IsPlaying());
    // 1.5 from the component, 0.5 from the base mix and 4 from Fast give a speed of 3, so 0.3
    // seconds are played in one step. Without the mid-update push it would be 0.075.
    EXPECT_NEAR(Van->GetPlaybackTime(), 0.1f * 1.5f * 0.5f * 4.f, 1e-5);
    EXPECT_NEAR(Radio->GetPlaybackTime(), 0.1f, 1e-5);
    EXPECT_NEAR(Van->GetEffectivePitch(), 3.f, 1e-5);

    UGameplayStatics::PopSoundMixModifier(F.World, Fast);
    F.Play.StepSeconds(0.2);
    // With Fast popped the speed falls back to 1.5 x 0.5 = 0.75, which adds 0.15 to the 0.3
    // already played.
    EXPECT_NEAR(Van->GetPlaybackTime(), 0.3f + 0.2f * 0.75f, 1e-4);
    EXPECT_NEAR(Radio->GetPlaybackTime(), 0.3f, 1e-4);
}

TEST(AudioMixing, MixesAndOverridesThatLetGoLeaveTheOthersInForce)
{
    FAudioFixture F;
    USoundClass* Music = F.Class(TEXT("Music"));
    USoundClass* Radio = F.Class(TEXT("Radio"));
    auto MakeMix = [&](float Volume, float Duration) {
        USoundMix* Mix = F.InstantMix({Music, Radio}, Volume, 1.f);
        // A duration of -1 keeps the mix until it is popped; a positive one lets it go by itself
        // after that many seconds.
        Mix->Duration = Duration;
        return Mix;
    };
    USoundMix* First = MakeMix(0.5f, -1.f);
    USoundMix* Brief = MakeMix(0.25f, 0.15f);
    USoundMix* Last = MakeMix(0.8f, -1.f);
    for (USoundMix* Mix : {First, Brief, Last})
        UGameplayStatics::PushSoundMixModifier(F.World, Mix);
    UGameplayStatics::SetSoundMixClassOverride(F.World, First, Music, 0.1f, 1.f, 0.f, false);
    UGameplayStatics::SetSoundMixClassOverride(F.World, First, Radio, 0.2f, 1.f, 0.f, false);
    F.Play.StepSeconds(0.1);
    // The override takes the place of First's own 0.5 for Music, and the mixes then multiply: 0.1
    // x 0.25 x 0.8 = 0.02. Brief still counts, as only 0.1 of its 0.15 seconds have passed.
    EXPECT_NEAR(F.Device->GetMixVolumeForClass(Music), 0.1f * 0.25f * 0.8f, 1e-6);

    // The middle mix lets go by itself, the first override clears over a fade: the rest stay.
    UGameplayStatics::ClearSoundMixClassOverride(F.World, First, Music, 0.2f);
    // Long enough for Brief to run out and for the 0.2-second clear to finish within the same
    // stretch of updates.
    F.Play.StepSeconds(0.3);
    EXPECT_FALSE(F.Device->IsSoundMixActive(Brief));
    EXPECT_TRUE(F.Device->IsSoundMixActive(First));
    EXPECT_TRUE(F.Device->IsSoundMixActive(Last));
    // With its override cleared, Music is back on First's own 0.5, while Radio below keeps its
    // override of 0.2. Last multiplies both by 0.8, giving 0.4 and 0.16.
    EXPECT_NEAR(F.Device->GetMixVolumeForClass(Music), 0.5f * 0.8f, 1e-6);
    EXPECT_NEAR(F.Device->GetMixVolumeForClass(Radio), 0.2f * 0.8f, 1e-6);
}

TEST(AudioMixing, AnUpdateHearsEachOverrideOnTheMixItWasSetOn)
{
    FAudioFixture F;
    USoundClass* Music = F.Class(TEXT("Music"));
    UAudioComponent* Radio = UGameplayStatics::SpawnSound2D(F.World, F.Sound(100.f, false, Music));
    ASSERT_NE(Radio, nullptr);
    // A mix that dies first, so that the mixes left move up; then one halving the pitch and one that
    // only carries the override doubling it.
    USoundMix* Gone = F.InstantMix({Music}, 1.f, 4.f);
    USoundMix* Halving = F.InstantMix({Music}, 1.f, 0.5f);
    // An empty class list, so the only thing heard from this mix is the override set on it below.
    USoundMix* Carrier = F.InstantMix({}, 1.f, 1.f);
    for (USoundMix* Mix : {Gone, Halving, Carrier})
        UGameplayStatics::PushSoundMixModifier(F.World, Mix);
    UGameplayStatics::SetSoundMixClassOverride(F.World, Carrier, Music, 1.f, 2.f, 0.f, true);
    Gone->MarkAsGarbage();

    F.Play.Step(1);
    // Read after one step, so that the update following the loss of Gone is left out of the
    // measured one.
    const double Before = Radio->GetPlaybackTime();
    F.Play.Step(1);
    // Halved by one mix and doubled by the other's override: the music plays at its own pitch.
    EXPECT_NEAR(Radio->GetPlaybackTime() - Before, 0.1, 1e-6);
    // 0.5 from Halving times 2 from the override on Carrier is 1. Were the override heard on
    // Halving instead, it would replace the 0.5 and the pitch would be 2.
    EXPECT_NEAR(F.Device->GetMixPitchForClass(Music), 1.f, 1e-6);
}
