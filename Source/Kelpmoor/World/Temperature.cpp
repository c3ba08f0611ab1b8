/*
 * Computes the temperature in layers. A seasonal curve between configured highs and lows is shaped
 * by the hour, then two bands of repeatable noise are added, and GetTemperatureNowC applies the
 * current weather on top. The model functions take the time as arguments and hold no state, so the
 * same inputs and settings give the same degrees. The console report uses this to list the day's
 * hours next to the current value.
 */
#include "Kelpmoor/World/Temperature.h"

#include <cmath>

#include "Engine/Framework/World.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/SeasonSettings.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"

namespace {
constexpr double Pi = 3.14159265358979323846;

float HashedValue(int32 K)
{
    // Unsigned arithmetic wraps by definition, which the mixing relies on. The low 16 bits are
    // then spread over -1 to 1: 0 gives -1 and 65535 gives 1.
    uint32 H = (static_cast<uint32>(K) * 2654435761u) ^ 2654435769u;
    H ^= H >> 15;
    H *= 2246822507u;
    H ^= H >> 13;
    H *= 3266489909u;
    return static_cast<float>((H ^ (H >> 16)) & 0xFFFFu) * 2.f / 65535.f - 1.f;
}

const ADayNightCycleManager* FindClock(const UObject* WorldContext)
{
    return FindDayNightCycleManager(WorldContext);
}
} // namespace

float SeasonValueNoise(double X)
{
    // Floor, not a cast, so that negative X also gets a fraction from 0 to 1.
    const double Floor = std::floor(X);
    const int32 N = static_cast<int32>(Floor);
    const double F = X - Floor;
    const double A = HashedValue(N);
    const double B = HashedValue(N + 1);
    return static_cast<float>(A + (B - A) * F * F * (3.0 - 2.0 * F));
}

float ComputeSeasonalBaseTemperatureC(EGameSeason Season, float Progress, float Hour)
{
    const TArray<FSeasonTemperature>& Rows = GetDefault<USeasonSettings>()->SeasonTemperatures;
    if (Rows.Num() < 4)
        return 12.f;

    // Each row holds mid-season values; between two mid-seasons the curve follows a half cosine.
    const double X = FMath::Clamp(static_cast<double>(Progress), 0.0, 1.0) + static_cast<double>(Season) - 0.5;
    // X is whole at mid-season. For a season numbered 1, Progress 0.5 gives X = 1 and W = 0, its
    // own row exactly; Progress 0 gives X = 0.5 and W = 0.5, halfway from the row before.
    const double I = std::floor(X);
    const double W = 0.5 - 0.5 * std::cos((X - I) * Pi);
    const FSeasonTemperature& RowA = Rows[FMath::PositiveMod(static_cast<int32>(I), 4)];
    const FSeasonTemperature& RowB = Rows[FMath::PositiveMod(static_cast<int32>(I) + 1, 4)];
    const double High = RowA.DayHighC + (RowB.DayHighC - RowA.DayHighC) * W;
    const double Low = RowA.NightLowC + (RowB.NightLowC - RowA.NightLowC) * W;

    // Coldest at 05:00 (A = 0), warmest at 15:00 (A = 10).
    double A = std::fmod(static_cast<double>(Hour) + 43.0, 24.0);
    // Adding 43 equals subtracting 5 on a 24 hour clock: 15:00 gives 58 and so 10. The remainder
    // keeps the sign of its input, so a far negative hour needs this step.
    if (A < 0.0)
        A += 24.0;
    // Ten hours of rise and fourteen of fall, joined at 1 when A is 10. Both halves pass 0.5
    // midway, at 10:00 and at 22:00.
    const double Shape =
        A <= 10.0 ? 0.5 - 0.5 * std::cos(A * Pi / 10.0) : (std::cos((A - 10.0) * Pi / 14.0) + 1.0) / 2.0;
    return static_cast<float>(Low + (High - Low) * Shape);
}

float ComputeSeasonalTemperatureC(EGameSeason Season, float Progress, float Hour, double TotalGameHours)
{
    const USeasonSettings* Settings = GetDefault<USeasonSettings>();
    // Checked here as well as in the base function so that the fallback comes back without noise.
    if (Settings->SeasonTemperatures.Num() < 4)
        return 12.f;
    // One noise changes from day to day and the other over three hours by at most 0.4 degrees. The
    // offset of 1000 makes the second read another stretch of the same noise.
    return ComputeSeasonalBaseTemperatureC(Season, Progress, Hour) +
           SeasonValueNoise(TotalGameHours / 24.0) * Settings->DailySwingC +
           SeasonValueNoise(TotalGameHours / 3.0 + 1000.0) * 0.4f;
}

float GetTemperatureNowC(const UObject* WorldContext)
{
    const EGameSeason Season = UWinterRoadSubsystem::GetSeasonOf(WorldContext);
    const float Progress = UWinterRoadSubsystem::GetSeasonProgress(WorldContext);
    float Hour = 12.f;
    double TotalHours = 12.0;
    if (const ADayNightCycleManager* Clock = FindClock(WorldContext))
    {
        Hour = Clock->GetTimeOfDay();
        TotalHours = Clock->GetTotalGameHours();
    }
    float T = ComputeSeasonalTemperatureC(Season, Progress, Hour, TotalHours);

    if (const UWeatherSubsystem* Weather = UWeatherSubsystem::Get(WorldContext))
    {
        const USeasonSettings* Settings = GetDefault<USeasonSettings>();
        // Cloud evens out the day: the temperature is drawn toward its mid-morning value.
        const float Cloud = FMath::Max(Weather->FogAmount, FMath::Max(Weather->RainAmount, Weather->SnowAmount));
        // With T = 2, a 10:00 value of 8, Cloud 0.5 and a damping of 0.4 the result is 2 + 0.5 *
        // 0.4 * 6 = 3.2. Wind, rain and snow are applied afterwards, so the damping does not
        // weaken them.
        if (Cloud > 0.f)
            T += Cloud * Settings->CloudDayNightDamping *
                 (ComputeSeasonalTemperatureC(Season, Progress, 10.f, TotalHours) - T);
        T -= Settings->WindCoolingC * Weather->WindAmount + Settings->RainCoolingC * Weather->RainAmount;
        // Snow pulls toward its ceiling and does not warm air that is already colder. T = 5 with a
        // ceiling of 1 and SnowAmount 0.5 gives 3.
        if (Weather->SnowAmount > 0.f)
            T += (FMath::Min(Settings->SnowMaxC, T) - T) * Weather->SnowAmount;
    }
    return T;
}

FString FormatTemperatureIn(float DegreesC, bool bFahrenheit)
{
    const double Value = bFahrenheit ? static_cast<double>(DegreesC) * 1.8 + 32.0 : static_cast<double>(DegreesC);
    // Floor of the value plus a half rounds negative halves upward too: -1.5 becomes -1, where a
    // plain cast of the sum could differ for other negatives.
    return FString::Printf(TEXT("%d°%s"), static_cast<int32>(std::floor(Value + 0.5)),
                           bFahrenheit ? TEXT("F") : TEXT("C"));
}

FString FormatTemperature(float DegreesC)
{
    const USorvoGameUserSettings* UserSettings = USorvoGameUserSettings::Get();
    return FormatTemperatureIn(DegreesC, UserSettings && UserSettings->bTemperatureFahrenheit);
}

void ConsoleClimateStatus(const TArray<FString>& Words, UWorld* World)
{
    const EGameSeason Season = UWinterRoadSubsystem::GetSeasonOf(World);
    const float Progress = UWinterRoadSubsystem::GetSeasonProgress(World);
    const ADayNightCycleManager* Clock = FindClock(World);
    const double TotalHours = Clock ? Clock->GetTotalGameHours() : 12.0;
    const float Now = GetTemperatureNowC(World);

    FString Today;
    for (int32 Hour = 0; Hour < 24; Hour += 3)
    {
        // The hours share the current TotalHours, so the noise is the same in each column and the
        // row shows the shape of the day without weather.
        const float T = ComputeSeasonalTemperatureC(Season, Progress, static_cast<float>(Hour), TotalHours);
        Today += FString::Printf(TEXT(" %02d:%s"), Hour, *FormatTemperatureIn(T, false));
    }
    UE_LOG(LogKelpmoor, Display, TEXT("Climate: %s %.0f%% through, now %s / %s (weather included). Today:%s"),
           *UWinterRoadSubsystem::GetSeasonName(Season).ToString(), Progress * 100.0, *FormatTemperatureIn(Now, false),
           *FormatTemperatureIn(Now, true), *Today);
}
