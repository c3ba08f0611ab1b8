#pragma once
// The part of a save game that describes the world rather than the company: the clock, the weather,
// the random-event timers and, per level, bins, drop-off stock and scrapyard debts.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Guid.h"
#include "Engine/Object/Object.h"
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/CargoRecords.h"

// The saved game clock.
struct FSavedClock
{
    KP_STRUCT(FSavedClock)

    bool bValid = false;
    int32 DayNumber = 1;
    float TimeOfDay = 8.0f;
};

// The saved state of the weather; restored at load only when bValid is set.
struct FWeatherSaveData
{
    KP_STRUCT(FWeatherSaveData)

    bool bValid = false;
    uint8 Weather = 0; // an EWeatherType value
    float SecondsLeft = 0.0f;
    float RainAmount = 0.0f;
    float FogAmount = 0.0f;
    float WindAmount = 0.0f;
    float Wetness = 0.0f;
    FVector WindDirection = FVector(1.0, 0.0, 0.0);
};

// The saved timers of the random events. -1 marks a value that is not set.
struct FRandomEventSaveData
{
    KP_STRUCT(FRandomEventSaveData)

    bool bValid = false;
    float SecondsUntilNextEvent = -1.0f;
    TMap<uint8, float> CooldownSecondsLeft; // keyed by ERandomEventType value
    int32 LastType = -1;
};

// One bin of a level, keyed by the bin's object name.
struct FSavedBinState
{
    KP_STRUCT(FSavedBinState)

    float FillKg = 0.0f;
    float LocalReputation = 0.0f;
};

// The stock of one drop-off point of a level.
struct FSavedDropOffState
{
    KP_STRUCT(FSavedDropOffState)

    float StoredWeightKg = 0.0f;
    TArray<FWasteCargoLoad> Loads;
};

// The kilograms a scrapyard has recorded as owed, per fleet vehicle id.
struct FSavedScrapyardState
{
    KP_STRUCT(FSavedScrapyardState)

    TMap<FGuid, float> OwedKgByVehicle;
};

// Everything saved for one level of the world.
struct FLevelSaveState
{
    KP_STRUCT(FLevelSaveState)

    TMap<FName, FSavedBinState> Bins;
    TMap<FName, FSavedDropOffState> DropOffs;
    TMap<FName, FSavedScrapyardState> Scrapyards;
};

// The saved world state of all levels, keyed by level key.
struct FWorldSaveData
{
    KP_STRUCT(FWorldSaveData)

    TMap<FString, FLevelSaveState> Levels;
};
