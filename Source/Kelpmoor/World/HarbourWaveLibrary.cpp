/*
 * Works out the water's height and slope at a world point by adding four sine waves that travel
 * with game time. GetWaveHeight goes through GetWaveHeightAndSlope, so both describe the same
 * surface. Nothing is stored between calls.
 */
#include "Kelpmoor/World/HarbourWaveLibrary.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/World/WeatherSubsystem.h"

#include <cmath>

KP_IMPLEMENT_CLASS(UHarbourWaveLibrary)

namespace {
struct FHarbourWave
{
    double DirX, DirY, Length, Amplitude;
};
// Directions are unit vectors, so Length is the true distance between crests. The amplitudes add
// up to 43 cm: at Scale 1 the height stays within about 26 cm in calm air and 60 cm in full wind.
const FHarbourWave HarbourWaves[4] = {
    {0.8, 0.6, 3200.0, 22.0},
    {-0.35, 0.937, 1900.0, 12.0},
    {0.97, -0.243, 1100.0, 6.0},
    {0.196, 0.981, 620.0, 3.0},
};
// g / 2 pi, cm/s^2.
constexpr double HarbourGravityOverTwoPi = 155.97183;
} // namespace

float UHarbourWaveLibrary::GetWind(const UObject* WorldContextObject)
{
    const UWeatherSubsystem* Weather = UWeatherSubsystem::Get(WorldContextObject);
    return Weather ? FMath::Clamp(Weather->WindAmount, 0.f, 1.f) : 0.f;
}

float UHarbourWaveLibrary::GetWindFactor(const UObject* WorldContextObject)
{
    return 0.6f + 0.8f * GetWind(WorldContextObject);
}

float UHarbourWaveLibrary::GetWaveHeightAndSlope(const UObject* WorldContextObject, const FVector2D& WorldXY, float Scale,
                                                 FVector2D& OutSlope)
{
    OutSlope = FVector2D(0.0, 0.0);
    if (Scale <= 0.f) return 0.f;
    const UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    const double Time = World ? World->GetTimeSeconds() : 0.0;
    double Height = 0.0;
    for (const FHarbourWave& Wave : HarbourWaves)
    {
        const double K = 2.0 * UE_DOUBLE_PI / Wave.Length;
        // Deep-water waves travel at sqrt(g * Length / 2 pi), so long ones run faster: about 706
        // cm/s for 3200 cm, 311 cm/s for 620 cm.
        const double Phase = K * (Wave.DirX * WorldXY.X + Wave.DirY * WorldXY.Y) - K * std::sqrt(Wave.Length * HarbourGravityOverTwoPi) * Time;
        Height += Wave.Amplitude * std::sin(Phase);
        // The derivative of the sine along the wave's direction, split into X and Y below.
        const double Slope = Wave.Amplitude * K * std::cos(Phase);
        OutSlope += FVector2D(Slope * Wave.DirX, Slope * Wave.DirY);
    }
    const double Strength = Scale * GetWindFactor(WorldContextObject);
    OutSlope *= Strength;
    return float(Height * Strength);
}

float UHarbourWaveLibrary::GetWaveHeight(const UObject* WorldContextObject, const FVector2D& WorldXY, float Scale)
{
    FVector2D Slope;
    return GetWaveHeightAndSlope(WorldContextObject, WorldXY, Scale, Slope);
}
