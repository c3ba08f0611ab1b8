/*
 * Turns the player's category volumes into sound class overrides on one shared mix and writes the
 * configured effect levels straight onto their sound assets. ApplyVolumeMix does the work at begin
 * play and again through RefreshVolumeMix. It reads the user settings afresh on each call, so a
 * new volume has to be stored before the refresh. bMixPushed pairs the single push with the pop in
 * Deinitialize.
 */
#include "Kelpmoor/Audio/SorvoAudioMixSubsystem.h"

#include "Engine/Audio/SoundClass.h"
#include "Engine/Audio/SoundCue.h"
#include "Engine/Audio/SoundWave.h"
#include "Engine/Audio/SoundMix.h"
#include "Engine/Config/ConfigCache.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/GameAudioSettings.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Kelpmoor.h"

KP_IMPLEMENT_CLASS(USorvoAudioMixSubsystem)

bool USorvoAudioMixSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
    const UWorld* World = Cast<UWorld>(Outer);
    // Other worlds, such as the editor's own, get no instance, so RefreshVolumeMix finds nothing
    // there and returns quietly.
    return World && (World->WorldType == EWorldType::Game || World->WorldType == EWorldType::PIE);
}

void USorvoAudioMixSubsystem::OnWorldBeginPlay(UWorld& InWorld)
{
    Super::OnWorldBeginPlay(InWorld);
    ApplyVolumeMix();
}

void USorvoAudioMixSubsystem::Deinitialize()
{
    if (bMixPushed)
    {
        // Get only returns a mix that is already in memory, so teardown never starts a load.
        USoundMix* Mix = Cast<USoundMix>(GetDefault<UGameAudioSettings>()->VolumeMix.Get());
        if (Mix) UGameplayStatics::PopSoundMixModifier(GetWorld(), Mix);
    }
    bMixPushed = false;
    Super::Deinitialize();
}

void USorvoAudioMixSubsystem::ApplyVolumeMix()
{
    UWorld* World = GetWorld();
    if (!World) return;
    // Runs before the mix is looked up, so the effect levels apply even when the mix fails to
    // load.
    ApplySoundLevels();
    const UGameAudioSettings* Settings = GetDefault<UGameAudioSettings>();
    UObject* Loaded = Settings->VolumeMix.Get();
    // Blocks until the asset is loaded. An unset path skips the load and ends at the warning
    // below.
    if (!Loaded && !Settings->VolumeMix.IsNull()) Loaded = Settings->VolumeMix.ToSoftObjectPath().TryLoad();
    USoundMix* Mix = Cast<USoundMix>(Loaded);
    if (!Mix)
    {
        // Warns once per world, while later calls still try the load again.
        if (!bWarnedMissingMix)
            UE_LOG(LogKelpmoor, Warning, TEXT("Audio: the volume mix %s did not load; volumes stay as they are"),
                   *Settings->VolumeMix.ToString());
        bWarnedMissingMix = true;
        return;
    }
    // The first volumes of a world hold from its first sound (a fade from full volume would let the
    // opening sounds through at full volume); later changes glide over 0.05 s.
    float FadeSeconds = 0.05f;
    if (!bMixPushed)
    {
        UGameplayStatics::PushSoundMixModifier(World, Mix);
        bMixPushed = true;
        FadeSeconds = 0.f;
    }
    const USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    struct FCategoryClass
    {
        EGameVolumeCategory Category;
        const TSoftObjectPtr<USoundClass>* Class;
    };
    // Master has no row because it has no class of its own here; it is multiplied into each volume
    // below.
    const FCategoryClass Categories[] = {
        {EGameVolumeCategory::Music, &Settings->MusicClass},   {EGameVolumeCategory::Ambient, &Settings->AmbientClass},
        {EGameVolumeCategory::Vehicle, &Settings->VehicleClass}, {EGameVolumeCategory::Effects, &Settings->EffectsClass},
        {EGameVolumeCategory::UI, &Settings->UIClass},         {EGameVolumeCategory::Aircraft, &Settings->AircraftClass}};
    FString Applied;
    for (const FCategoryClass& Entry : Categories)
    {
        USoundClass* Class = Entry.Class->IsNull() ? nullptr : Entry.Class->LoadSynchronous();
        if (!Class) continue;
        // Music at 0.5 under a master of 0.8 plays at 0.40. Without user settings the class plays
        // at full volume.
        const float Volume = User ? User->GetVolume(Entry.Category) * User->MasterVolume : 1.f;
        UGameplayStatics::SetSoundMixClassOverride(World, Mix, Class, Volume, 1.f, FadeSeconds, true);
        Applied += FString::Printf(TEXT("%s=%.2f "), *Class->GetName(), Volume);
    }
    LastAppliedText = Applied;
    UE_LOG(LogKelpmoor, Display, TEXT("Audio volumes: %s"), *Applied);
}

void USorvoAudioMixSubsystem::ApplySoundLevels()
{
    for (const FGameSoundLevel& Level : GetDefault<UGameAudioSettings>()->SoundLevels)
    {
        USoundBase* Sound = Level.Sound.IsNull() ? nullptr : Level.Sound.LoadSynchronous();
        // A negative level becomes silence, while values above 1 pass through. The level is
        // assigned rather than multiplied in, so repeated calls do not build up.
        const float Volume = FMath::Max(Level.Volume, 0.f);
        if (USoundWave* Wave = Cast<USoundWave>(Sound)) Wave->Volume = Volume;
        else if (USoundCue* Cue = Cast<USoundCue>(Sound)) Cue->VolumeMultiplier = Volume;
    }
}

void USorvoAudioMixSubsystem::RefreshVolumeMix(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    if (USorvoAudioMixSubsystem* Mix = World ? World->GetSubsystem<USorvoAudioMixSubsystem>() : nullptr)
        Mix->ApplyVolumeMix();
}
