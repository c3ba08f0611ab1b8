#pragma once
// The vehicle radio: its stations, track tuning and the input actions of its keys.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/RadioRecords.h"

class UInputAction;

class UVehicleRadioSettings : public UDeveloperSettings
{
    KP_CLASS(UVehicleRadioSettings, UDeveloperSettings)

public:
    TArray<FRadioStationDefinition> Stations;
    TArray<FRadioTrackTuning> TrackTunings;
    float DefaultTrackGainDb = 0.f;
    float TrackFadeSeconds = 1.5f;

    TSoftObjectPtr<UInputAction> NextStationAction;
    TSoftObjectPtr<UInputAction> PreviousStationAction;
    TSoftObjectPtr<UInputAction> PowerAction;
    TSoftObjectPtr<UInputAction> VolumeUpAction;
    TSoftObjectPtr<UInputAction> VolumeDownAction;
    TSoftObjectPtr<UInputAction> RadioScreenAction;
};
