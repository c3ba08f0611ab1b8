#pragma once
// The in-vehicle radio of a world: stations, power, volume and the choice of the next track.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/WorldSubsystem.h"
#include "Kelpmoor/Types/RadioRecords.h"

class UVehicleRadioSubsystem : public UWorldSubsystem
{
    KP_CLASS(UVehicleRadioSubsystem, UWorldSubsystem)

public:
    static UVehicleRadioSubsystem* Get(const UObject* WorldContext);

    // Set once the stations are set up; the radio screen needs it.
    bool bReady = false;
    TArray<FRadioStationRuntime> Stations;
    int32 StationIndex = 0;
    bool bPowerOn = true;
    float Volume = 0.8f;
    int32 CurrentTrackIndex = INDEX_NONE;
    float TrackTimer = 0.f;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    // Rebuilds the stations from the radio settings.
    void SetupStations();
    void NextStation();
    void PreviousStation();
    void TogglePower();
    // volume = clamp(volume + Delta, 0, 1); nothing for a change below 1e-8.
    void NudgeVolume(float Delta);

    // The next track of a station for the wanted theme, or -1 without tracks (see the .cpp for the rule).
    static int32 PickNextTrack(FRadioStationRuntime& Station, ERadioTheme WantedTheme);

protected:
    void SetStationIndex(int32 Index);
    void StoreRadioState() const;
};
