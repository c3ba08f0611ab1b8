/*
 * Registers the audio settings as editable properties and fills in the default assets that need a
 * path. The constructor builds soft references from those paths without loading anything; whoever
 * plays a sound loads it then. Cues given no path here, such as the click and the money sounds,
 * start out null, and UGameAudioSubsystem skips a null cue quietly.
 */
#include "Kelpmoor/Audio/GameAudioSettings.h"

KP_BEGIN_CLASS(UGameAudioSettings)
KP_PROPERTY(UIClickSound, Editable)
KP_PROPERTY(UISoundMinInterval, Editable)
KP_PROPERTY(ContractCompletedSound, Editable)
KP_PROPERTY(LevelUpSound, Editable)
KP_PROPERTY(HiddenItemFoundSound, Editable)
KP_PROPERTY(LuckyFindSound, Editable)
KP_PROPERTY(MoneyEarnedSound, Editable)
KP_PROPERTY(MoneySpentSound, Editable)
KP_PROPERTY(MoneySoundMinInterval, Editable)
KP_PROPERTY(SweeperClatterSounds, Editable)
KP_PROPERTY(SweeperClatterVolume, Editable)
KP_PROPERTY(SweeperClatterVolumePerExtraPiece, Editable)
KP_PROPERTY(SweeperClatterMaxVolume, Editable)
KP_PROPERTY(SweeperClatterIntervalSeconds, Editable)
KP_PROPERTY(SweeperClatterPitchRange, Editable)
KP_PROPERTY(BarrierMoveSound, Editable)
KP_PROPERTY(WeighbridgeWorkingSound, Editable)
KP_PROPERTY(PetrolStationSound, Editable)
KP_PROPERTY(VolumeMix, Editable)
KP_PROPERTY(MusicClass, Editable)
KP_PROPERTY(AmbientClass, Editable)
KP_PROPERTY(VehicleClass, Editable)
KP_PROPERTY(EffectsClass, Editable)
KP_PROPERTY(UIClass, Editable)
KP_PROPERTY(AircraftClass, Editable)
KP_PROPERTY(VehiclePreviewSound, Editable)
KP_PROPERTY(EffectsPreviewSound, Editable)
KP_PROPERTY(SoundLevels, Editable)
KP_END_CLASS()

KP_BEGIN_STRUCT(FGameSoundLevel)
KP_PROPERTY(Sound, Editable)
KP_PROPERTY(Volume, Editable)
KP_END_STRUCT()

UGameAudioSettings::UGameAudioSettings()
{
    // The clatter files are numbered from 1 with two digits, so index 1 gives
    // /Game/SFX/Generated/Sweep_Clatter_01.Sweep_Clatter_01 and the last is 04. The name appears
    // twice because an object path is the package, a dot, then the object inside it. Adding a
    // variant means raising the bound along with the asset.
    for (int32 Index = 1; Index <= 4; ++Index)
    {
        const FString Name = FString::Printf(TEXT("Sweep_Clatter_%02d"), Index);
        SweeperClatterSounds.Add(
            TSoftObjectPtr<USoundBase>(FSoftObjectPath(FString::Printf(TEXT("/Game/SFX/Generated/%s.%s"), *Name, *Name))));
    }
    VolumeMix = TSoftObjectPtr<USoundMix>(FSoftObjectPath("/Game/Audio/SM_GameVolumes.SM_GameVolumes"));
    MusicClass = TSoftObjectPtr<USoundClass>(FSoftObjectPath("/Game/Audio/SC_Music.SC_Music"));
    AmbientClass = TSoftObjectPtr<USoundClass>(FSoftObjectPath("/Game/Audio/SC_Ambient.SC_Ambient"));
    VehicleClass = TSoftObjectPtr<USoundClass>(FSoftObjectPath("/Game/Audio/SC_Vehicle.SC_Vehicle"));
    EffectsClass = TSoftObjectPtr<USoundClass>(FSoftObjectPath("/Game/Audio/SC_Effects.SC_Effects"));
    UIClass = TSoftObjectPtr<USoundClass>(FSoftObjectPath("/Game/Audio/SC_UI.SC_UI"));
    AircraftClass = TSoftObjectPtr<USoundClass>(FSoftObjectPath("/Game/Audio/SC_Aircraft.SC_Aircraft"));
    // These two are read by PlayPreviewSound, which stays silent when its reference is null or
    // does not load.
    VehiclePreviewSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath("/Game/SFX/Horn_1.Horn_1"));
    EffectsPreviewSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath("/Game/SFX/Bin_Hit.Bin_Hit"));
}
