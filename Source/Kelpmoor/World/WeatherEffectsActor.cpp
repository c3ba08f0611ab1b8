/*
 * Turns the current weather amounts into mesh particles around the camera and behind the player's
 * van. UpdateEffects makes sure the pools exist, refreshes the shared GroundHeight, then runs the
 * four emitters, each of which leaves early when its weather is absent. An emitter turns a rate
 * per second into whole particles through its own accumulator, fills an FFXParticleSpawn and hands
 * it to a pool. The ground trace has to come first, because rain, debris and snow take their spawn
 * heights from it, and rain and snow their lifetimes too.
 */
#include "Kelpmoor/World/WeatherEffectsActor.h"

#include <cmath>

#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Types/FXParticleSpawn.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/WeatherSettings.h"
#include "Kelpmoor/World/WeatherSubsystem.h"

KP_BEGIN_CLASS(AWeatherEffectsActor)
KP_PROPERTY(Rain, Plain)
KP_PROPERTY(Splashes, Plain)
KP_PROPERTY(Spray, Plain)
KP_PROPERTY(Debris, Plain)
KP_PROPERTY(Snow, Plain)
KP_END_CLASS()

namespace {
const TCHAR* const CubePath = TEXT("/Engine/BasicShapes/Cube.Cube");
const TCHAR* const WeatherSpherePath = TEXT("/Engine/BasicShapes/Sphere.Sphere");
constexpr float GroundTraceInterval = 0.5f;
constexpr double GroundTraceDepthCm = 20000.0;
// Amounts at or below one percent emit nothing, so the tail of a fading shower costs no work.
constexpr float AmountThreshold = 0.01f;
// Used both as the streaks' velocity and to work out their lifetime; the two must agree or streaks
// would end above the ground or go through it.
constexpr float RainFallSpeed = 1300.f;
// The middle of the 128 to 192 cm/s that UpdateSnow draws for each flake; rate and lifetime are
// reckoned with this average.
constexpr float SnowFallSpeed = 160.f;
constexpr float MphPerCmS = 0.0223694f;

float WeatherRand(float Min, float Max)
{
    return FMath::FRandRange(Min, Max);
}

// Adds Rate x dt and hands back the whole particles due, keeping the fraction.
int32 TakeWhole(float& Accumulator, float Rate, float DeltaTime)
{
    // The kept fraction makes low rates come out right at any frame rate: 45 a second at 60 frames
    // adds 0.75 a frame, which gives 0, 1, 1, 1 particles over four frames. Each effect needs an
    // accumulator of its own, or their fractions would mix.
    Accumulator += Rate * DeltaTime;
    const int32 Count = FMath::Max(0, static_cast<int32>(std::floor(Accumulator)));
    Accumulator -= static_cast<float>(Count);
    return Count;
}

// The square root spreads the points evenly over the area. Half the radius encloses a quarter of
// the disc, and a roll of 0.25 gives exactly half the radius; without the root the points would
// crowd at the centre.
FVector PointInDisc(double Radius)
{
    const double Distance = Radius * std::sqrt(static_cast<double>(FMath::FRand()));
    const double Angle = static_cast<double>(FMath::FRand()) * UE_DOUBLE_PI * 2.0;
    return FVector(std::cos(Angle) * Distance, std::sin(Angle) * Distance, 0.0);
}

FVector Horizontal(const FVector& V)
{
    return FVector(V.X, V.Y, 0.0);
}
} // namespace

AWeatherEffectsActor::AWeatherEffectsActor()
{
    Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
    SetRootComponent(Root);
}

AWeatherEffectsActor* AWeatherEffectsActor::SpawnIn(UWorld* World)
{
    if (!World)
        return nullptr;
    AWeatherEffectsActor* Actor = World->SpawnActor<AWeatherEffectsActor>();
    // The pools are made once the actor is in the world, not in its constructor. UpdateEffects
    // calls CreatePools too, so an actor spawned some other way gets them on its first update.
    if (Actor)
        Actor->CreatePools();
    return Actor;
}

void AWeatherEffectsActor::CreatePools()
{
    // Rain stands for all five pools, so the call is cheap to repeat each frame. The pool sizes
    // are therefore read from the settings only once, while the emitters read their rates anew:
    // raising RainDrops later spawns more streaks into a pool of the old size.
    if (Rain)
        return;
    const UWeatherSettings* Config = GetDefault<UWeatherSettings>();
    Rain = UFXMeshParticles::Create(this, CubePath, FLinearColor(0.7f, 0.78f, 0.85f, 1.f), 0.45f,
                                    FMath::Max(Config->RainDrops, 1), false);
    Splashes = UFXMeshParticles::Create(this, WeatherSpherePath, FLinearColor(0.8f, 0.85f, 0.9f, 1.f), 0.5f, 120, false);
    Spray = UFXMeshParticles::Create(this, WeatherSpherePath, FLinearColor(0.85f, 0.88f, 0.9f, 1.f), 0.55f, 220, true);
    Debris = UFXMeshParticles::Create(this, CubePath, FLinearColor(0.45f, 0.38f, 0.18f, 1.f), 0.35f,
                                      FMath::Max(Config->WindDebris, 1), false);
    Snow = UFXMeshParticles::Create(this, WeatherSpherePath, FLinearColor(0.95f, 0.97f, 1.0f, 1.f), 0.6f,
                                    FMath::Max(Config->SnowFlakes, 1), false);
}

FVector AWeatherEffectsActor::RainSpawnOffset(float Radius, const FVector& Forward, const FVector& Right)
{
    // A quarter of the points fall anywhere in the disc, so that there is still rain beside and
    // behind the camera when it turns.
    if (FMath::FRand() < 0.25f)
        return PointInDisc(Radius);
    const float R = FMath::FRand();
    // Squaring R crowds the points near the camera, where they are seen best. With a Radius of
    // 2500 they lie 450 to 3950 cm ahead, and R = 0.5 gives 1325 cm, not the midpoint of 2200. The
    // side reach grows with the distance, 1492 cm at that point, to fill a widening view. Callers
    // set the height themselves.
    const float Ahead = 450.f + 1.4f * Radius * R * R;
    const float Side = 0.9f * Ahead + 300.f;
    return Forward * Ahead + Right * WeatherRand(-Side, Side);
}

void AWeatherEffectsActor::UpdateEffects(const UWeatherSubsystem& Weather, float DeltaTime,
                                         const FVector& CameraLocation, const FRotator& CameraRotation)
{
    CreatePools();
    TraceGround(DeltaTime, CameraLocation);

    // Only the yaw counts, so looking up or down does not move the area where particles appear.
    // Both vectors are level and of unit length: yaw 0 gives Forward (1, 0) and Right (0, 1).
    const double Yaw = FMath::DegreesToRadians(CameraRotation.Yaw);
    const FVector Forward(std::cos(Yaw), std::sin(Yaw), 0.0);
    const FVector Right(-std::sin(Yaw), std::cos(Yaw), 0.0);

    UpdateRain(Weather, DeltaTime, CameraLocation, Forward, Right);
    UpdateSpray(Weather, DeltaTime);
    UpdateDebris(Weather, DeltaTime, CameraLocation);
    UpdateSnow(Weather, DeltaTime, CameraLocation, Forward, Right);
}

void AWeatherEffectsActor::TraceGround(float DeltaTime, const FVector& CameraLocation)
{
    // The timer starts at zero, so the first update traces at once and no emitter works with the
    // initial height of 0.
    GroundTraceTimer -= DeltaTime;
    if (GroundTraceTimer > 0.f)
        return;
    GroundTraceTimer = GroundTraceInterval;

    // The player's pawn is left out of the trace; otherwise a camera above the van would take its
    // roof for the ground.
    FCollisionQueryParams Params(FName(TEXT("WeatherGround")), false, UGameplayStatics::GetPlayerPawn(this, 0));
    FHitResult Hit;
    const FVector End = CameraLocation - FVector(0.0, 0.0, GroundTraceDepthCm);
    UWorld* World = GetWorld();
    // When nothing is hit within 200 m below, the ground is taken to be 3 m under the camera, so
    // the effects carry on at a plausible height.
    if (World && World->LineTraceSingleByChannel(Hit, CameraLocation, End, ECC_Visibility, Params))
        GroundHeight = static_cast<float>(Hit.ImpactPoint.Z);
    else
        GroundHeight = static_cast<float>(CameraLocation.Z) - 300.f;
}

void AWeatherEffectsActor::UpdateRain(const UWeatherSubsystem& Weather, float DeltaTime, const FVector& C,
                                      const FVector& Forward, const FVector& Right)
{
    if (Weather.RainAmount <= AmountThreshold)
        return;
    const UWeatherSettings* Config = GetDefault<UWeatherSettings>();
    const float G = GroundHeight;

    // Streaks fall from a ceiling above the camera and live until they reach the ground.
    const float Top = FMath::Max(G + 200.f, static_cast<float>(C.Z)) + 900.f;
    // Rate times fall time comes to the RainDrops setting, which is also the pool's size. With the
    // ground at 0 and the camera at 300, Top is 1200, the fall takes 0.92 s and full rain spawns
    // about 758 streaks a second, or 700 in the air. Top is at least 1100 cm above the ground even
    // if the camera is below it.
    const float FallTime = (Top - G) / RainFallSpeed;
    const float StreakRate = Config->RainDrops * Weather.RainAmount / FMath::Max(FallTime, 0.2f);
    // Rain slants a little even in calm weather: 180 cm/s sideways without wind, 680 at full wind.
    const FVector V = Weather.WindDirection * (Weather.WindAmount * 500.f + 180.f) + FVector(0.0, 0.0, -RainFallSpeed);
    FRotator StreakRotation = V.Rotation();
    // The streak mesh is long along its Z axis, while V.Rotation() points the X axis along the
    // fall. The extra quarter turn lays the long axis on the path; for rain falling straight down
    // the pitch goes from -90 to 0 and the streak stands upright.
    StreakRotation.Pitch += 90.0;

    for (int32 Count = TakeWhole(RainAccumulator, StreakRate, DeltaTime); Count > 0; --Count)
    {
        FFXParticleSpawn Spawn;
        // Placed upwind so that the streak drifts into view on its way down.
        FVector Location = C + RainSpawnOffset(Config->RainRadiusCm, Forward, Right) - Horizontal(V) * 0.6;
        // Starting heights are spread over 4 m so that the streaks spawned in one frame do not
        // come down as a sheet.
        Location.Z = Top - WeatherRand(0.f, 400.f);
        Spawn.Location = Location;
        Spawn.Velocity = V;
        Spawn.Rotation = StreakRotation;
        Spawn.StartScale = FVector(0.014, 0.014, WeatherRand(0.7f, 1.1f));
        Spawn.EndScale = Spawn.StartScale;
        // Timed from the streak's own height, so it ends at the ground: from 1000 cm up it lives
        // 0.77 s.
        Spawn.Lifetime = FMath::Max((static_cast<float>(Location.Z) - G) / RainFallSpeed, 0.1f);
        Spawn.StartFade = 0.3f;
        Spawn.EndFade = 0.3f;
        Spawn.FadeInFraction = 0.1f;
        if (Rain)
            Rain->SpawnParticle(Spawn);
    }

    // Each splash is one ring and two droplets. At 45 splashes a second and lifetimes of up to 0.4
    // s that is about 45 particles alive, well within the fixed pool of 120.
    const float SplashRate = Config->SplashesPerSecond * Weather.RainAmount;
    for (int32 Count = TakeWhole(SplashAccumulator, SplashRate, DeltaTime); Count > 0; --Count)
    {
        // Half the rain's radius keeps splashes where they can be made out: the forward part
        // reaches 450 to 2200 cm.
        FVector Point = C + RainSpawnOffset(Config->RainRadiusCm * 0.5f, Forward, Right);
        Point.Z = G + 3.f;
        if (!Splashes)
            continue;

        FFXParticleSpawn Ring;
        Ring.Location = Point;
        Ring.StartScale = FVector(0.03, 0.03, 0.01);
        // The squashed sphere grows tenfold in width and thins out, which reads as a ring
        // spreading on the road.
        Ring.EndScale = FVector(0.3, 0.3, 0.008);
        Ring.Lifetime = WeatherRand(0.25f, 0.4f);
        Ring.StartFade = 0.45f;
        Splashes->SpawnParticle(Ring);

        for (int32 Drop = 0; Drop < 2; ++Drop)
        {
            FFXParticleSpawn Droplet;
            Droplet.Location = Point;
            Droplet.Velocity = FVector(WeatherRand(-60.f, 60.f), WeatherRand(-60.f, 60.f), WeatherRand(120.f, 220.f));
            Droplet.Gravity = 980.f;
            Droplet.StartScale = FVector(0.02, 0.02, 0.02);
            Droplet.EndScale = Droplet.StartScale;
            // Roughly the time of the hop: thrown up at 150 cm/s against a gravity of 980, a
            // droplet is back at its start after 0.31 s.
            Droplet.Lifetime = 0.3f;
            Droplet.StartFade = 0.5f;
            Droplet.EndFade = 0.1f;
            Splashes->SpawnParticle(Droplet);
        }
    }
}

void AWeatherEffectsActor::UpdateSpray(const UWeatherSubsystem& Weather, float DeltaTime)
{
    // Dry roads throw no spray: the van is not looked for.
    if (Weather.Wetness <= 0.2f)
        return;
    // The cast fails when the player's pawn is not the van, for instance on foot, and then there
    // is no spray.
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(UGameplayStatics::GetPlayerPawn(this, 0));
    if (!Van || !Van->VanMovement)
        return;
    const UWeatherSettings* Config = GetDefault<UWeatherSettings>();
    // The sign is kept for the direction of the spray; only the threshold and the rate use the
    // absolute speed.
    const float SignedSpeed = Van->VanMovement->GetForwardSpeed();
    const float Mph = FMath::Abs(SignedSpeed) * MphPerCmS;
    if (Mph <= Config->SprayMinSpeedMph)
        return;

    // Starts at 40 a second just above the minimum speed and levels off at 160 once 30 mph over
    // it, scaled by wetness. With a minimum of 12 mph, 27 mph gives 0.5 x 120 + 40 = 100. At 160 a
    // second and at most 0.8 s of life about 128 are alive, which the pool of 220 holds.
    const float Rate =
        (FMath::Clamp((Mph - Config->SprayMinSpeedMph) / 30.f, 0.f, 1.f) * 120.f + 40.f) * Weather.Wetness;
    const int32 Count = TakeWhole(SprayAccumulator, Rate, DeltaTime);
    if (Count <= 0)
        return;

    FVector Origin;
    FVector Extent;
    Van->GetActorBounds(true, Origin, Extent);
    const FVector F = Van->GetActorForwardVector();
    const FVector Rt = Van->GetActorRightVector();
    const double Back = 0.85 * FMath::Abs(FVector::DotProduct(F, Extent));
    const double SideReach = 0.8 * FMath::Abs(FVector::DotProduct(Rt, Extent));
    // Thrown off the trailing wheels: the rear going forward, the front while reversing.
    const double Trailing = SignedSpeed >= 0.f ? -1.0 : 1.0;

    for (int32 Index = 0; Index < Count; ++Index)
    {
        const double SideSign = FMath::FRand() < 0.5f ? -1.0 : 1.0;
        FFXParticleSpawn Spawn;
        FVector Location = Origin + F * (Back * Trailing) + Rt * (SideSign * SideReach);
        // Measured from the bottom of the bounds, not from their centre, so the spray leaves near
        // the road whatever the height of the body.
        Location.Z = Origin.Z - Extent.Z + 25.0;
        Location.X += WeatherRand(-20.f, 20.f);
        Location.Y += WeatherRand(-20.f, 20.f);
        Spawn.Location = Location;
        // Spray goes outwards, upwards and against the motion. At 1000 cm/s it gets 150 to 350
        // cm/s backwards; in reverse the speed is negative, so the same term throws it forwards.
        Spawn.Velocity =
            Rt * (SideSign * WeatherRand(30.f, 120.f)) - F * (SignedSpeed * WeatherRand(0.15f, 0.35f)) + FVector(0.0, 0.0, WeatherRand(120.f, 320.f));
        Spawn.Gravity = 700.f;
        Spawn.Drag = 1.5f;
        Spawn.StartScale = FVector(0.06, 0.06, 0.06);
        Spawn.EndScale = FVector(0.35, 0.35, 0.35);
        Spawn.Lifetime = WeatherRand(0.5f, 0.8f);
        Spawn.StartFade = Weather.Wetness * 0.4f;
        Spawn.EndFade = 0.f;
        if (Spray)
            Spray->SpawnParticle(Spawn);
    }
}

void AWeatherEffectsActor::UpdateDebris(const UWeatherSubsystem& Weather, float DeltaTime, const FVector& C)
{
    if (Weather.WindAmount <= AmountThreshold)
        return;
    const UWeatherSettings* Config = GetDefault<UWeatherSettings>();
    const FVector D = Weather.WindDirection;
    // Level and at right angles to the wind; it relies on WindDirection being a horizontal unit
    // vector.
    const FVector Across(-D.Y, D.X, 0.0);
    // The 3 is the lifetime in seconds set below, so the pieces alive level off at WindDebris x
    // WindAmount: 90 at full wind means 30 a second for 3 s. Change the two together, or the pool
    // runs short or stays half empty.
    const float Rate = Config->WindDebris * Weather.WindAmount / 3.f;

    for (int32 Count = TakeWhole(DebrisAccumulator, Rate, DeltaTime); Count > 0; --Count)
    {
        FFXParticleSpawn Spawn;
        // Starts upwind so that the pieces blow past the camera. Even the slowest from the
        // farthest start, 900 cm/s over 2500 cm, draws level with it after 2.8 s, just within its
        // life.
        FVector Location = C - D * WeatherRand(1500.f, 2500.f) + Across * WeatherRand(-2000.f, 2000.f);
        Location.Z = GroundHeight + WeatherRand(20.f, 400.f);
        Spawn.Location = Location;
        Spawn.Velocity = D * WeatherRand(900.f, 1500.f) + FVector(0.0, 0.0, WeatherRand(-40.f, 120.f));
        Spawn.RotationRate = FRotator(WeatherRand(-400.f, 400.f), WeatherRand(-400.f, 400.f), WeatherRand(-400.f, 400.f));
        Spawn.Gravity = 60.f;
        Spawn.StartScale = FVector(WeatherRand(0.14f, 0.24f), WeatherRand(0.1f, 0.18f), 0.006);
        Spawn.EndScale = Spawn.StartScale;
        Spawn.Lifetime = 3.f;
        Spawn.StartFade = 0.9f;
        Spawn.EndFade = 0.9f;
        Spawn.FadeInFraction = 0.15f;
        if (Debris)
            Debris->SpawnParticle(Spawn);
    }
}

void AWeatherEffectsActor::UpdateSnow(const UWeatherSubsystem& Weather, float DeltaTime, const FVector& C,
                                      const FVector& Forward, const FVector& Right)
{
    if (Weather.SnowAmount <= AmountThreshold)
        return;
    const UWeatherSettings* Config = GetDefault<UWeatherSettings>();
    const float G = GroundHeight;
    const float Top = FMath::Max(G + 200.f, static_cast<float>(C.Z)) + 700.f;
    const float FallTime = (Top - G) / SnowFallSpeed;
    // The same balance as for rain: with the ground at 0 and the camera at 300 the fall takes 6.25
    // s, so 650 flakes at full snow means 104 a second.
    const float Rate = Config->SnowFlakes * Weather.SnowAmount / FMath::Max(FallTime, 0.5f);
    const FVector Drift = Weather.WindDirection * (Weather.WindAmount * 260.f + 40.f);

    for (int32 Count = TakeWhole(SnowAccumulator, Rate, DeltaTime); Count > 0; --Count)
    {
        FVector Offset;
        // Much like RainSpawnOffset but with fixed reaches: three in ten flakes fall within 18 m
        // all round, the rest 2 to 20 m ahead and crowded towards the near end.
        if (FMath::FRand() < 0.3f)
        {
            Offset = PointInDisc(1800.0);
        }
        else
        {
            const float R = FMath::FRand();
            const float Ahead = 200.f + 1800.f * R * R;
            const float Side = 0.9f * Ahead + 300.f;
            Offset = Forward * Ahead + Right * WeatherRand(-Side, Side);
        }
        FFXParticleSpawn Spawn;
        FVector Location = C + Offset;
        Location.Z = Top - WeatherRand(0.f, 500.f);
        Spawn.Location = Location;
        Spawn.Velocity = Drift + FVector(WeatherRand(-30.f, 30.f), WeatherRand(-30.f, 30.f), WeatherRand(-192.f, -128.f));
        const float Size = WeatherRand(0.03f, 0.055f);
        Spawn.StartScale = FVector(Size, Size, Size);
        Spawn.EndScale = Spawn.StartScale;
        // Flakes settle on the traced ground and lie there until their time is up.
        Spawn.bStopAtFloor = true;
        Spawn.FloorZ = G + 2.f;
        // Worked out with the average speed, so flakes differ at the end. From 960 cm up a flake
        // lives 6 s: at 192 cm/s it lands after 5 s and lies for one, while at 128 cm/s it fades
        // out still about 190 cm above the ground.
        Spawn.Lifetime = FMath::Max((static_cast<float>(Location.Z) - G) / SnowFallSpeed, 0.5f);
        Spawn.StartFade = 0.85f;
        Spawn.EndFade = 0.6f;
        Spawn.FadeInFraction = 0.1f;
        if (Snow)
            Snow->SpawnParticle(Spawn);
    }
}
