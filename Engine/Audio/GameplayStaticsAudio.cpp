// UGameplayStatics' sound helpers: one-shot and spawned sounds, and the world's sound mixes.
#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/FXTypes.h"

namespace
{
// A sound with no actor of its own belongs to the world.
UAudioComponent* MakeComponent(UObject* Outer, USoundBase* Sound, float Volume, float Pitch, bool bAutoDestroy)
{
    // The component goes back to the caller configured but neither registered nor playing, so each
    // helper finishes the job in that order: its own settings, registration, then Play where the
    // sound is to start at once.
    UAudioComponent* Component = NewObject<UAudioComponent>(Outer);
    // Leaves the start to an explicit Play call, which is where the start time is passed in,
    // instead of letting the component start itself.
    Component->bAutoActivate = false;
    Component->Sound = Sound;
    Component->VolumeMultiplier = Volume;
    Component->PitchMultiplier = Pitch;
    Component->bAutoDestroy = bAutoDestroy;
    return Component;
}

FAudioDevice* DeviceOf(UWorld* World)
{
    // The result can be null, so every mix function below tests it before use.
    return FAudioDevice::GetForWorld(World);
}
} // namespace

// Plays a sound that has no place in the world and hands back its component for later control. The
// result is null when the context yields no world or the sound is null, so callers must test it.
UAudioComponent* UGameplayStatics::SpawnSound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier,
                                                float PitchMultiplier, float StartTime, USoundConcurrency*,
                                                bool bPersistAcrossLevelTransition, bool bAutoDestroy)
{
    UWorld* World = WorldOf(WorldContextObject);
    if (!World || !Sound) return nullptr;
    UAudioComponent* Component = MakeComponent(World, Sound, VolumeMultiplier, PitchMultiplier, bAutoDestroy);
    // Set before registration and Play, so the sound is never started as a located one.
    Component->bAllowSpatialization = false;
    Component->RegisterComponent();
    Component->Play(StartTime);
    return Component;
}

// Same set-up as SpawnSound2D, but it ends after registration: the caller starts the sound by
// calling Play on the returned component and picks the start time there.
UAudioComponent* UGameplayStatics::CreateSound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier,
                                                 float PitchMultiplier, float StartTime, USoundConcurrency*,
                                                 bool bPersistAcrossLevelTransition, bool bAutoDestroy)
{
    UWorld* World = WorldOf(WorldContextObject);
    if (!World || !Sound) return nullptr;
    UAudioComponent* Component = MakeComponent(World, Sound, VolumeMultiplier, PitchMultiplier, bAutoDestroy);
    Component->bAllowSpatialization = false;
    Component->RegisterComponent();
    return Component;
}

// Fire and forget: no component is returned, so the caller has no handle to stop or adjust the
// sound.
void UGameplayStatics::PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier,
                                   float PitchMultiplier, float StartTime, USoundConcurrency* ConcurrencySettings,
                                   const AActor*, bool bIsUISound)
{
    UWorld* World = WorldOf(WorldContextObject);
    if (!World || !Sound) return;
    // Auto-destroy is fixed at true because nobody outside receives the component to clean it up.
    UAudioComponent* Component = MakeComponent(World, Sound, VolumeMultiplier, PitchMultiplier, true);
    Component->bAllowSpatialization = false;
    // Marked before Play so the sound counts as a UI sound from its start and is not held by a
    // paused game.
    Component->bIsUISound = bIsUISound;
    Component->RegisterComponent();
    Component->Play(StartTime);
}

// Plays a sound at a world position with the world as the component's outer. It is attached to
// nothing, so it stays where it is put unless the caller moves the returned component. A missing
// world or sound gives null.
UAudioComponent* UGameplayStatics::SpawnSoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location,
                                                        FRotator Rotation, float VolumeMultiplier, float PitchMultiplier,
                                                        float StartTime, USoundAttenuation* AttenuationSettings,
                                                        USoundConcurrency*, bool bAutoDestroy)
{
    UWorld* World = WorldOf(WorldContextObject);
    if (!World || !Sound) return nullptr;
    UAudioComponent* Component = MakeComponent(World, Sound, VolumeMultiplier, PitchMultiplier, bAutoDestroy);
    // A null argument leaves the component's field as it was instead of overwriting it, so
    // attenuation from elsewhere, such as the sound's own, is not cut off here.
    if (AttenuationSettings) Component->AttenuationSettings = AttenuationSettings;
    // Placed before Play; the other way round the sound could begin at the component's default
    // position.
    Component->SetWorldLocationAndRotation(Location, Rotation);
    Component->RegisterComponent();
    Component->Play(StartTime);
    return Component;
}

void UGameplayStatics::PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, FRotator Rotation,
                                           float VolumeMultiplier, float PitchMultiplier, float StartTime,
                                           USoundAttenuation* AttenuationSettings, USoundConcurrency* ConcurrencySettings,
                                           const AActor*)
{
    // The returned component is dropped, which is why auto-destroy is passed as true. A null world
    // or sound ends quietly inside the call.
    SpawnSoundAtLocation(WorldContextObject, Sound, Location, Rotation, VolumeMultiplier, PitchMultiplier, StartTime,
                         AttenuationSettings, ConcurrencySettings, true);
}

void UGameplayStatics::PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location,
                                           float VolumeMultiplier, float PitchMultiplier, float StartTime,
                                           USoundAttenuation* AttenuationSettings, USoundConcurrency* ConcurrencySettings)
{
    // Without a rotation argument the sound faces along the world axes; the rest runs exactly as
    // in the overload above.
    SpawnSoundAtLocation(WorldContextObject, Sound, Location, FRotator::ZeroRotator, VolumeMultiplier, PitchMultiplier,
                         StartTime, AttenuationSettings, ConcurrencySettings, true);
}

UAudioComponent* UGameplayStatics::SpawnSoundAttached(USoundBase* Sound, USceneComponent* AttachToComponent, FName AttachPointName,
                                                      FVector Location, uint8 AttachLocation, bool bStopWhenAttachedToDestroyed,
                                                      float VolumeMultiplier, float PitchMultiplier, float StartTime,
                                                      USoundAttenuation* AttenuationSettings,
                                                      USoundConcurrency* ConcurrencySettings, bool bAutoDestroy)
{
    // The zero rotation is read in the frame AttachLocation picks: world axes for
    // KeepWorldPosition, the parent's axes for a relative offset.
    return SpawnSoundAttached(Sound, AttachToComponent, AttachPointName, Location, FRotator::ZeroRotator, AttachLocation,
                              bStopWhenAttachedToDestroyed, VolumeMultiplier, PitchMultiplier, StartTime, AttenuationSettings,
                              ConcurrencySettings, bAutoDestroy);
}

// Plays a sound that follows another component. No world context is needed, since the attach
// target anchors the sound; a null sound or target gives null. The new component is attached,
// placed, registered and then played, in that order.
UAudioComponent* UGameplayStatics::SpawnSoundAttached(USoundBase* Sound, USceneComponent* AttachToComponent, FName AttachPointName,
                                                      FVector Location, FRotator Rotation, uint8 AttachLocation,
                                                      bool bStopWhenAttachedToDestroyed, float VolumeMultiplier,
                                                      float PitchMultiplier, float StartTime, USoundAttenuation* AttenuationSettings,
                                                      USoundConcurrency*, bool bAutoDestroy)
{
    if (!Sound || !AttachToComponent) return nullptr;
    AActor* Owner = AttachToComponent->GetOwner();
    // The actor that owns the target is preferred as outer; a target without an owner serves as
    // outer itself, so the outer is never null. The casts give both branches one type.
    UObject* Outer = Owner ? static_cast<UObject*>(Owner) : static_cast<UObject*>(AttachToComponent);
    UAudioComponent* Component = MakeComponent(Outer, Sound, VolumeMultiplier, PitchMultiplier, bAutoDestroy);
    if (AttenuationSettings) Component->AttenuationSettings = AttenuationSettings;
    Component->bStopWhenOwnerDestroyed = true;
    (void)bStopWhenAttachedToDestroyed;
    // Attached before it is placed, because the relative offsets set below are measured from the
    // parent or its named attach point.
    Component->AttachToComponent(AttachToComponent, FAttachmentTransformRules::KeepRelativeTransform, AttachPointName);
    // AttachLocation decides how Location is read. With an unrotated, unscaled attach point at X =
    // 100 and Location X = 150, KeepWorldPosition puts the sound at world X = 150 (50 from the
    // parent), KeepRelativeOffset at world X = 250, and the snap modes at world X = 100.
    switch (EAttachLocation::Type(AttachLocation))
    {
    case EAttachLocation::KeepWorldPosition:
        Component->SetWorldLocationAndRotation(Location, Rotation);
        break;
    // Both snap modes put the sound right on the attach point and ignore Location and Rotation.
    case EAttachLocation::SnapToTarget:
    case EAttachLocation::SnapToTargetIncludingScale:
        Component->SetRelativeLocationAndRotation(FVector::ZeroVector, FRotator::ZeroRotator);
        break;
    case EAttachLocation::KeepRelativeOffset:
    // The mode arrives as a plain uint8, so a number matching no case is treated as a relative
    // offset.
    default:
        Component->SetRelativeLocationAndRotation(Location, Rotation);
        break;
    }
    Component->RegisterComponent();
    Component->Play(StartTime);
    return Component;
}

// The device is looked up from the context's world on each call and not kept. Where there is none,
// the request is dropped without an error, as in the other mix functions below.
void UGameplayStatics::SetBaseSoundMix(const UObject* WorldContextObject, USoundMix* InSoundMix)
{
    if (FAudioDevice* Device = DeviceOf(WorldOf(WorldContextObject))) Device->SetBaseSoundMix(InSoundMix);
}

// No count or list is kept here; which mixes are active is the device's own state.
void UGameplayStatics::PushSoundMixModifier(const UObject* WorldContextObject, USoundMix* InSoundMixModifier)
{
    if (FAudioDevice* Device = DeviceOf(WorldOf(WorldContextObject))) Device->PushSoundMixModifier(InSoundMixModifier);
}

void UGameplayStatics::PopSoundMixModifier(const UObject* WorldContextObject, USoundMix* InSoundMixModifier)
{
    if (FAudioDevice* Device = DeviceOf(WorldOf(WorldContextObject))) Device->PopSoundMixModifier(InSoundMixModifier);
}

// The same device call that UAudioDeviceSubsystem makes when it shuts down, so a world's modifiers
// do not have to be cleared by hand at its end.
void UGameplayStatics::ClearSoundMixModifiers(const UObject* WorldContextObject)
{
    if (FAudioDevice* Device = DeviceOf(WorldOf(WorldContextObject))) Device->ClearSoundMixModifiers();
}

// Volume, Pitch and FadeInTime go to the device as given, with no clamping at this level.
void UGameplayStatics::SetSoundMixClassOverride(const UObject* WorldContextObject, USoundMix* InSoundMixModifier,
                                                USoundClass* InSoundClass, float Volume, float Pitch, float FadeInTime,
                                                bool bApplyToChildren)
{
    if (FAudioDevice* Device = DeviceOf(WorldOf(WorldContextObject)))
        Device->SetSoundMixClassOverride(InSoundMixModifier, InSoundClass, Volume, Pitch, FadeInTime, bApplyToChildren);
}

void UGameplayStatics::ClearSoundMixClassOverride(const UObject* WorldContextObject, USoundMix* InSoundMixModifier,
                                                  USoundClass* InSoundClass, float FadeOutTime)
{
    if (FAudioDevice* Device = DeviceOf(WorldOf(WorldContextObject)))
        Device->ClearSoundMixClassOverride(InSoundMixModifier, InSoundClass, FadeOutTime);
}
