#pragma once
// Designer tables of the ambience: weather kinds and their odds per season, season temperatures,
// aircraft crossing the sky, district colour grades and the simple stand-ins for detailed trees.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Object/Reflection.h"
#include "Engine/Object/SoftObjectPtr.h"

class UStaticMesh;
class USoundBase;

KP_ENUM(EWeatherType, uint8, Clear, Rain, Fog, HighWind, Snow, Storm)

// One kind of weather the weather can pick.
struct FWeatherProfile
{
    KP_STRUCT(FWeatherProfile)

    EWeatherType Type = EWeatherType::Clear;
    float Weight = 1.0f;
    float MinMinutes = 4.0f;
    float MaxMinutes = 8.0f;
    FString ArrivalMessage;
};

// Relative odds of each weather type in one season (indexed by EGameSeason).
struct FSeasonWeatherOdds
{
    KP_STRUCT(FSeasonWeatherOdds)

    float Clear = 1.0f;
    float Rain = 1.0f;
    float Fog = 1.0f;
    float HighWind = 1.0f;
    float Snow = 0.0f;
};

// Temperature range of one season at mid-season.
struct FSeasonTemperature
{
    KP_STRUCT(FSeasonTemperature)

    float DayHighC = 14.0f;
    float NightLowC = 5.0f;
};

// One type of aircraft flying over the town; stored in configuration with its settings class.
struct FSkyAircraftType
{
    KP_STRUCT(FSkyAircraftType)

    FString Name;
    TArray<TSoftObjectPtr<UStaticMesh>> BodyMeshes;
    TSoftObjectPtr<UStaticMesh> RotorMesh;
    FVector RotorAxis = FVector(1.0, 0.0, 0.0);
    float RotorDegreesPerSecond = 1400.0f;
    TSoftObjectPtr<UStaticMesh> TailRotorMesh;
    float Scale = 1.5f;
    float AltitudeMinCm = 25000.0f;
    float AltitudeMaxCm = 40000.0f;
    float SpeedMinCmPerSec = 5000.0f;
    float SpeedMaxCmPerSec = 6500.0f;
    float MaxPassOffsetCm = 60000.0f;
    float PathHalfLengthCm = 600000.0f;
    float NoseDownDegrees = 0.0f;
    float Weight = 1.0f;
    bool bDaylightOnly = false;
    TArray<TSoftObjectPtr<USoundBase>> Sounds;
    float SoundFalloffCm = 250000.0f;
    float SoundVolume = 0.6f;
};

// A colour grading of the screen for one look of a district.
struct FDistrictGrade
{
    KP_STRUCT(FDistrictGrade)

    float WhiteTemp = 6500.0f;
    float WhiteTint = 0.0f;
    float Saturation = 1.0f;
    float Contrast = 1.0f;
    FLinearColor Gain = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
    FLinearColor Offset = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
    float ExposureBias = 0.0f;
    float Vignette = 0.4f;
    float Bloom = 0.675f;
};

// How one region looks while abandoned and once recovered.
struct FDistrictAtmosphereProfile
{
    KP_STRUCT(FDistrictAtmosphereProfile)

    FName RegionId;
    FDistrictGrade Abandoned;
    FDistrictGrade Recovered;
    float BorderBlendCm = 12000.0f;
    float GrimeAbandoned = 1.0f;
    float GrimeRecovered = 0.45f;
    float FogScale = 1.0f;
    FName PowerProject;
    FName WaterProject;
};

// One detailed tree mesh and the simple meshes that may stand in for it.
struct FTreeMeshSwap
{
    KP_STRUCT(FTreeMeshSwap)

    TSoftObjectPtr<UStaticMesh> Detailed;
    TArray<TSoftObjectPtr<UStaticMesh>> SimpleTrees;
    TArray<TSoftObjectPtr<UStaticMesh>> SimpleHedgeShrubs;
};
