#pragma once
// The air temperature: a seasonal model of day highs and night lows with a smooth day-to-day variation,
// the weather's effect on it, and the way it is written for the player.
#include "Engine/Core/CoreMinimal.h"
#include "Kelpmoor/World/GameSeason.h"

class UObject;
class UWorld;

// Smooth value noise in -1..1: hashed values at whole numbers joined by a smoothstep.
float SeasonValueNoise(double X);

// The model's temperature before its random variation: the season's curve and the day's shape only.
float ComputeSeasonalBaseTemperatureC(EGameSeason Season, float Progress, float Hour);

// Degrees Celsius for a season, progress through it (0..1), hour of day and total game hours.
float ComputeSeasonalTemperatureC(EGameSeason Season, float Progress, float Hour, double TotalGameHours);

// The temperature now in the context's world, the weather included.
float GetTemperatureNowC(const UObject* WorldContext);

// "%d°C", or "%d°F" when the player's options ask for Fahrenheit; rounded half up.
FString FormatTemperature(float DegreesC);
// The same in the unit given, whatever the player's options.
FString FormatTemperatureIn(float DegreesC, bool bFahrenheit);

// Console: "Climate.Status".
void ConsoleClimateStatus(const TArray<FString>& Words, UWorld* World);
