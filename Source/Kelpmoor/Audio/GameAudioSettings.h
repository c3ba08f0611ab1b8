#pragma once
// Sounds and sound classes of the game's audio, listed under "Game" in the project settings.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"

class USoundBase;
class USoundClass;

class UGameAudioSettings : public UDeveloperSettings
{
    KP_CLASS(UGameAudioSettings, UDeveloperSettings)

public:
    FName GetCategoryName() const override { return FName("Game"); }

    TSoftObjectPtr<USoundClass> AircraftClass;
    TSoftObjectPtr<USoundBase> UIClickSound;
    // Shortest time between two UI clicks, s.
    float UIClickMinIntervalSeconds = 0.05f;
    TSoftObjectPtr<USoundBase> VehiclePreviewSound;
    TSoftObjectPtr<USoundBase> EffectsPreviewSound;
    // Played once at a gate when it starts to open or close; may be unset.
    TSoftObjectPtr<USoundBase> BarrierMoveSound;
    // The refuel point's pump sound.
    TSoftObjectPtr<USoundBase> PetrolStationSound;
    // The weighbridge scales' working sound.
    TSoftObjectPtr<USoundBase> WeighbridgeWorkingSound;
};
