#pragma once
// Sounds, sound classes and the volume mix of the game's audio, listed under "Game" in the project settings:
// the event cues and their rate limits, the options' slider previews, the sounds other systems play (gate
// barrier, weighbridge, pump, sweeper clatter), the six classes the player's volumes scale and the level
// each effect plays at under the engine and the radio.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Object/SoftObjectPtr.h"

class USoundBase;
class USoundClass;
class USoundMix;

// One sound's place in the mix: its volume wherever it plays (1: as loud as its file).
struct FGameSoundLevel
{
    KP_STRUCT(FGameSoundLevel)

    TSoftObjectPtr<USoundBase> Sound;
    float Volume = 1.f;
};

class UGameAudioSettings : public UDeveloperSettings
{
    KP_CLASS(UGameAudioSettings, UDeveloperSettings)

public:
    UGameAudioSettings();

    FName GetCategoryName() const override { return FName("Game"); }

    TSoftObjectPtr<USoundBase> UIClickSound;
    // Least time between two clicks, s.
    float UISoundMinInterval = 0.08f;
    TSoftObjectPtr<USoundBase> ContractCompletedSound;
    TSoftObjectPtr<USoundBase> LevelUpSound;
    TSoftObjectPtr<USoundBase> HiddenItemFoundSound;
    TSoftObjectPtr<USoundBase> LuckyFindSound;
    // Money came in and went out; two cues of one direction come at least MoneySoundMinInterval apart, s.
    TSoftObjectPtr<USoundBase> MoneyEarnedSound;
    TSoftObjectPtr<USoundBase> MoneySpentSound;
    float MoneySoundMinInterval = 0.15f;
    // The road sweeper's clatter of swept pieces: louder with more pieces at once, at random intervals.
    TArray<TSoftObjectPtr<USoundBase>> SweeperClatterSounds;
    float SweeperClatterVolume = 0.35f;
    float SweeperClatterVolumePerExtraPiece = 0.06f;
    float SweeperClatterMaxVolume = 0.6f;
    FVector2D SweeperClatterIntervalSeconds = FVector2D(0.11, 0.19);
    FVector2D SweeperClatterPitchRange = FVector2D(0.9, 1.12);
    // Played once at a gate when it starts to open or close; may be unset.
    TSoftObjectPtr<USoundBase> BarrierMoveSound;
    // The weighbridge scales' working sound.
    TSoftObjectPtr<USoundBase> WeighbridgeWorkingSound;
    // The refuel point's pump sound.
    TSoftObjectPtr<USoundBase> PetrolStationSound;
    // The mix whose class overrides carry the player's volumes, and the class of each volume category.
    TSoftObjectPtr<USoundMix> VolumeMix;
    TSoftObjectPtr<USoundClass> MusicClass;
    TSoftObjectPtr<USoundClass> AmbientClass;
    TSoftObjectPtr<USoundClass> VehicleClass;
    TSoftObjectPtr<USoundClass> EffectsClass;
    TSoftObjectPtr<USoundClass> UIClass;
    // The sky traffic also gives it to the aircraft's sounds.
    TSoftObjectPtr<USoundClass> AircraftClass;
    // The options' previews: the Vehicle slider's, and the Master and Effects sliders'.
    TSoftObjectPtr<USoundBase> VehiclePreviewSound;
    TSoftObjectPtr<USoundBase> EffectsPreviewSound;
    // The effects' levels, so that the loud ones (the reversing beeper, the pump, the unloading) sit under
    // the engine and the radio and their sum stays clear of the master's limiter; sounds not listed play
    // at their files' own level. Applied with the volume mix.
    TArray<FGameSoundLevel> SoundLevels;
};
