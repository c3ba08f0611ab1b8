#pragma once
// Sounds and sound classes of the game's audio, listed under "Game" in the project settings.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Object/SoftObjectPtr.h"

class USoundBase;
class USoundClass;

class UGameAudioSettings : public UDeveloperSettings
{
    KP_CLASS(UGameAudioSettings, UDeveloperSettings)

public:
    UGameAudioSettings();

    FName GetCategoryName() const override { return FName("Game"); }

    TSoftObjectPtr<USoundClass> AircraftClass;
    TSoftObjectPtr<USoundBase> UIClickSound;
    // Shortest time between two UI clicks, s.
    float UIClickMinIntervalSeconds = 0.05f;
    // Money came in and went out; two cues of one direction come at least MoneySoundMinInterval apart, s.
    TSoftObjectPtr<USoundBase> MoneyEarnedSound;
    TSoftObjectPtr<USoundBase> MoneySpentSound;
    float MoneySoundMinInterval = 0.15f;
    TSoftObjectPtr<USoundBase> VehiclePreviewSound;
    TSoftObjectPtr<USoundBase> EffectsPreviewSound;
    // Played once at a gate when it starts to open or close; may be unset.
    TSoftObjectPtr<USoundBase> BarrierMoveSound;
    // The refuel point's pump sound.
    TSoftObjectPtr<USoundBase> PetrolStationSound;
    // The weighbridge scales' working sound.
    TSoftObjectPtr<USoundBase> WeighbridgeWorkingSound;
    // The road sweeper's clatter of swept pieces: louder with more pieces at once, at random intervals.
    TArray<TSoftObjectPtr<USoundBase>> SweeperClatterSounds;
    float SweeperClatterVolume = 0.35f;
    float SweeperClatterVolumePerExtraPiece = 0.06f;
    float SweeperClatterMaxVolume = 0.6f;
    FVector2D SweeperClatterIntervalSeconds = FVector2D(0.11, 0.19);
    FVector2D SweeperClatterPitchRange = FVector2D(0.9, 1.12);
};
