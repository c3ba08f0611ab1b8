#pragma once
// Tunables of the seasons' air temperature: the mid-season highs and lows, the day-to-day swing and how
// the weather cools or evens out the day.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/WeatherRecords.h"
#include "Kelpmoor/World/GameSeason.h"

class UStaticMesh;

// One season's temperatures, a row of Content/Data/DT_SeasonTemperatures.
struct FSeasonTemperatureRow : public FSeasonTemperature
{
    KP_STRUCT_DERIVED(FSeasonTemperatureRow, FSeasonTemperature)

    EGameSeason Season = EGameSeason::Spring;
};

// The autumn leaves' lists, the one row of Content/Data/DT_AutumnLeaves.
struct FAutumnLeafLists
{
    KP_STRUCT(FAutumnLeafLists)

    TArray<FString> TreeMeshPrefixes;
    TArray<FString> EvergreenKeywords;
    TArray<FColor> LeafColors;
    TArray<TSoftObjectPtr<UStaticMesh>> LeafMeshes;
    TArray<TSoftObjectPtr<UStaticMesh>> PileMeshes;
};

class USeasonSettings : public UDeveloperSettings
{
    KP_CLASS(USeasonSettings, UDeveloperSettings)

public:
    USeasonSettings();

    // One row per season, in EGameSeason order: the day high and night low at mid-season.
    TArray<FSeasonTemperature> SeasonTemperatures;
    // Size of the day-to-day random variation, degrees.
    float DailySwingC = 3.f;
    // How far rain, fog or snow pull the temperature toward its 10:00 value.
    float CloudDayNightDamping = 0.45f;
    // Degrees taken off at full rain.
    float RainCoolingC = 2.f;
    // Degrees taken off at full wind.
    float WindCoolingC = 1.5f;
    // At full snow the temperature is at most this.
    float SnowMaxC = 1.f;

    // Autumn leaves: which meshes are trees, how many leaves fall and where, piles, caps and distances.
    TArray<FString> TreeMeshPrefixes;
    TArray<FString> EvergreenKeywords;
    int32 LeavesPerTree = 200;
    float EarlyFallShare = 0.12f;
    FVector2D LeafLifetimeDays = FVector2D(1.0, 2.0);
    float PileLifetimeDays = 1.5f;
    float StillAirScatterCm = 350.f;
    float WindDriftCm = 1400.f;
    float PileCellCm = 300.f;
    int32 LeavesPerPile = 12;
    float PileJoinChance = 0.7f;
    FVector2D PileScale = FVector2D(0.65, 1.35);
    int32 PileFullLeaves = 60;
    FVector2D LeafScale = FVector2D(0.8, 1.2);
    float ActiveRadiusCm = 15000.f;
    float DespawnRadiusCm = 22000.f;
    float FallingRadiusCm = 6000.f;
    int32 MaxGroundLeaves = 6000;
    int32 MaxPiles = 500;
    int32 MaxFallingLeaves = 160;
    float LeafDrawDistanceCm = 9000.f;
    float PileDrawDistanceCm = 16000.f;
    float GustLeavesPerSecond = 14.f;
    float KgPerLeaf = 0.4f;
    float SellValuePerKg = 0.12f;
    float ExpPerLeaf = 0.05f;
    float ExpPerPile = 1.f;
    TArray<FColor> LeafColors;
    TArray<TSoftObjectPtr<UStaticMesh>> LeafMeshes;
    TArray<TSoftObjectPtr<UStaticMesh>> PileMeshes;
};
