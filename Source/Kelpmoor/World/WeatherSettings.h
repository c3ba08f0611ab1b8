#pragma once
// Tunables of the level weather: the weather kinds with their odds and spells, blending, grip and braking
// in the wet, light and fog response, bin gusts, particle budgets and the assets the weather uses.
#include "Engine/Config/DeveloperSettings.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/WeatherRecords.h"
#include "Kelpmoor/World/GameSeason.h"

class UMaterialParameterCollection;
class USoundBase;

// One season's weather odds, a row of Content/Data/DT_SeasonalWeather.
struct FSeasonWeatherRow : public FSeasonWeatherOdds
{
    KP_STRUCT_DERIVED(FSeasonWeatherRow, FSeasonWeatherOdds)

    EGameSeason Season = EGameSeason::Spring;
};

class UWeatherSettings : public UDeveloperSettings
{
    KP_CLASS(UWeatherSettings, UDeveloperSettings)

public:
    UWeatherSettings();

    // The first profile of the type, or null.
    const FWeatherProfile* FindProfile(EWeatherType Type) const;

    // When false the weather returns to Clear and stays there.
    bool bEnableWeather = true;
    TArray<FWeatherProfile> Profiles;
    // Seconds for a blended amount to move from 0 to 1.
    float TransitionSeconds = 25.f;
    // Odds factors per season, indexed by EGameSeason.
    TArray<FSeasonWeatherOdds> SeasonalWeather;
    float RainGripMultiplier = 0.72f;
    float RainBrakeMultiplier = 0.8f;
    int32 RainDrops = 700;
    float RainRadiusCm = 2500.f;
    float SplashesPerSecond = 45.f;
    float SprayMinSpeedMph = 12.f;
    float RainSunMultiplier = 0.45f;
    float FogDensityMultiplier = 12.f;
    float FogMinDensity = 0.06f;
    float FogSunMultiplier = 0.6f;
    float BinGustIntervalSeconds = 9.f;
    float BinGustChance = 0.6f;
    float BinGustRadiusCm = 6000.f;
    float BinSpillFraction = 0.2f;
    int32 WindDebris = 90;
    int32 SnowFlakes = 650;
    float SnowSunMultiplier = 0.65f;
    TSoftObjectPtr<UMaterialParameterCollection> WeatherParameters;
    TSoftObjectPtr<USoundBase> RainLoop;
    TSoftObjectPtr<USoundBase> WindLoop;
    // Thunder rolls in a storm once its rain is heavy, at a random gap in this range (s) each time.
    TSoftObjectPtr<USoundBase> ThunderSound;
    FVector2D ThunderIntervalSeconds = FVector2D(12.0, 40.0);
    TSoftObjectPtr<USoundBase> WiperSound;
    TSoftObjectPtr<USoundBase> BinBlownOverSound;
};
