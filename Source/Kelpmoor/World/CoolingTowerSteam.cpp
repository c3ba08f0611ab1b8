/*
 * Feeds one pool of mesh particles with large steam puffs and, near the camera, small wisps.
 * UpdateTargetLevel polls the production site or restoration project for a wanted strength, and
 * Tick moves Level gradually towards it; Level then scales both the spawn rate and the opacity.
 * Wind, colour and a slow random variation are worked out in Tick before anything is spawned.
 * BeginPlay must settle the starting Level before Prewarm, which fills the air with puffs already
 * aged along their path.
 */
#include "Kelpmoor/World/CoolingTowerSteam.h"

#include <cmath>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Types/FXParticleSpawn.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/WeatherSubsystem.h"

KP_BEGIN_CLASS(ACoolingTowerSteam)
KP_PROPERTY(bOperating, Editable)
KP_PROPERTY(RimRadiusCm, Editable)
KP_PROPERTY(Intensity, Editable)
KP_PROPERTY(PuffsPerSecond, Editable)
KP_PROPERTY(PuffLifeSeconds, Editable)
KP_PROPERTY(RiseSpeed, Editable)
KP_PROPERTY(BuoyancyCmS2, Editable)
KP_PROPERTY(Drag, Editable)
KP_PROPERTY(BreezeCmS, Editable)
KP_PROPERTY(HighWindCmS, Editable)
KP_PROPERTY(StartSizeOfRim, Editable)
KP_PROPERTY(GrowFactor, Editable)
KP_PROPERTY(Opacity, Editable)
KP_PROPERTY(SteamColor, Editable)
KP_PROPERTY(NightColor, Editable)
KP_PROPERTY(DuskTint, Editable)
KP_PROPERTY(MaxDistanceCm, Editable)
KP_PROPERTY(FarDistanceCm, Editable)
KP_PROPERTY(ProjectId, Editable)
KP_PROPERTY(StartDelaySeconds, Editable)
KP_PROPERTY(SpinUpSeconds, Editable)
KP_PROPERTY(RepairingLevel, Editable)
KP_PROPERTY(ProductionSiteId, Editable)
KP_PROPERTY(IdleLevel, Editable)
KP_PROPERTY(bPrewarm, Editable)
KP_PROPERTY(Plume, Plain)
KP_END_CLASS()

namespace {
const TCHAR* const SteamSpherePath = TEXT("/Engine/BasicShapes/Sphere.Sphere");
const TCHAR* const SteamMaterialPath = TEXT("/Game/Materials/FX/M_FXSteam.M_FXSteam");
constexpr float ColourInterval = 0.5f;
constexpr float SitePollInterval = 1.f;
constexpr float ProjectPollInterval = 0.5f;
constexpr float FallPerSecond = 0.1f;
constexpr float WispsPerSecond = 1.1f;
constexpr float MaxPreAgeStep = 0.25f;

float SteamRand(float Min, float Max)
{
    return FMath::FRandRange(Min, Max);
}

FVector PointInDisc(double Radius)
{
    // The square root spreads points evenly over the area: a random 0.25 lands at half the radius,
    // and the inner half of the radius holds a quarter of the disc.
    const double Distance = Radius * std::sqrt(static_cast<double>(FMath::FRand()));
    const double Angle = static_cast<double>(FMath::FRand()) * UE_DOUBLE_PI * 2.0;
    return FVector(std::cos(Angle) * Distance, std::sin(Angle) * Distance, 0.0);
}

// One-dimensional gradient noise in -1..1: a hashed slope of +-1 at each whole number, blended with the
// quintic fade between them.
float PerlinNoise1D(double X)
{
    auto Slope = [](int64 Cell) {
        // The cell number is cut to 32 bits, where multiplication wraps harmlessly, so negative
        // cells hash as well as positive ones. The same cell always gives the same slope, which
        // keeps the noise continuous across cell borders.
        uint32 H = static_cast<uint32>(Cell) * 0x27d4eb2du;
        H ^= H >> 15;
        H *= 0x85ebca6bu;
        H ^= H >> 13;
        return (H & 1u) ? 1.0 : -1.0;
    };
    const double Floor = std::floor(X);
    const int64 Cell = static_cast<int64>(Floor);
    // T is the position inside the cell, 0 up to 1. The noise is zero at every whole number;
    // halfway between a slope of +1 and one of -1, A and B are both 0.5 and the result is 1.
    const double T = X - Floor;
    const double A = Slope(Cell) * T;
    const double B = Slope(Cell + 1) * (T - 1.0);
    const double Fade = T * T * T * (T * (T * 6.0 - 15.0) + 10.0);
    // Two opposing unit slopes meet at 0.5 each; doubling spans -1..1.
    return static_cast<float>(2.0 * (A + (B - A) * Fade));
}
} // namespace

ACoolingTowerSteam::ACoolingTowerSteam()
{
    PrimaryActorTick.bCanEverTick = true;
    PrimaryActorTick.TickInterval = 0.05f;
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root"))));
}

void ACoolingTowerSteam::BeginPlay()
{
    Super::BeginPlay();
    // Random seed, sway and start phase keep several towers from swelling and puffing in step.
    NoiseSeed = SteamRand(0.f, 1000.f);
    SwayPeriod = SteamRand(120.f, 240.f);
    SwayPhase = SteamRand(0.f, UE_TWO_PI);
    PuffAccumulator = FMath::FRand();

    // A tower out of operation gets no pool and stops ticking, so setting bOperating later does
    // not start it by itself.
    if (!bOperating)
    {
        SetActorTickEnabled(false);
        return;
    }

    // Room for peaks in rate and for long lifetimes, plus 13 slots, since the wisps draw on the
    // same pool. With the defaults 0.5 * 1.8 * 32 is 28.8, rounded up to 29, which makes 42.
    const int32 PoolSize = 13 + static_cast<int32>(std::ceil(PuffsPerSecond * 1.8f * PuffLifeSeconds));
    Plume = UFXMeshParticles::Create(this, SteamSpherePath, SteamColor, 0.f, PoolSize, true, SteamMaterialPath);
    if (Plume)
        Plume->SetCullDistances(0, 0);

    TActorIterator<ADayNightCycleManager> It(GetWorld());
    DayNightManager = It ? *It : nullptr;
    ApplyColour();

    // A timer at zero makes the next call poll at once even with no time passed, so SiteLevel or
    // CachedStage is current before the starting strength is chosen from it.
    PollTimer = 0.f;
    UpdateTargetLevel(0.f);

    if (!ProductionSiteId.IsNone())
    {
        UpdateTargetLevel(0.f);
        Level = SiteLevel;
        SpinUpClock = 0.f;
    }
    else if (!ProjectId.IsNone() && CachedStage != ERestorationStage::Online)
    {
        // A project not yet online starts at the strength of its stage, and its start delay counts
        // from zero.
        SpinUpClock = 0.f;
        Level = CachedStage == ERestorationStage::Repairing ? RepairingLevel : 0.f;
    }
    else
    {
        // Already running: full strength from the start.
        SpinUpClock = SpinUpSeconds + StartDelaySeconds;
        Level = 1.f;
    }

    // Needs Level, the pool and the colour to be set already; a tower at zero strength starts with
    // an empty sky.
    if (bPrewarm && Level > 0.f)
        Prewarm();
}

// A production site decides first, then a project; with neither, the tower runs at full strength.
// Between polls the cached site level or stage is used, so the subsystems are not asked on every
// tick.
float ACoolingTowerSteam::UpdateTargetLevel(float DeltaSeconds)
{
    if (!ProductionSiteId.IsNone())
    {
        PollTimer -= DeltaSeconds;
        if (PollTimer <= 0.f)
        {
            PollTimer = SitePollInterval;
            // An unowned site, or no production subsystem, gives no steam; an owned site without
            // active jobs gives IdleLevel, and one job or more gives full strength.
            const UProductionSubsystem* Production = UProductionSubsystem::Get(this);
            if (!Production || !Production->IsSiteOwned(ProductionSiteId))
                SiteLevel = 0.f;
            else if (Production->GetActiveJobCount(ProductionSiteId) < 1)
                SiteLevel = IdleLevel;
            else
                SiteLevel = 1.f;
        }
        return SiteLevel;
    }

    if (!ProjectId.IsNone())
    {
        PollTimer -= DeltaSeconds;
        if (PollTimer <= 0.f)
        {
            PollTimer = ProjectPollInterval;
            const UGameInstance* Instance = UGameplayStatics::GetGameInstance(this);
            const URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
            // Without a region subsystem the project counts as online, so the tower steams instead
            // of staying cold.
            const ERestorationStage Stage = Regions ? Regions->GetProjectStage(ProjectId) : ERestorationStage::Online;
            // Only the change into Online restarts the clock; doing it on every poll would keep
            // the start delay from ever running out.
            if (Stage == ERestorationStage::Online && CachedStage != ERestorationStage::Online)
                SpinUpClock = 0.f;
            CachedStage = Stage;
        }
        if (CachedStage != ERestorationStage::Online)
            return CachedStage == ERestorationStage::Repairing ? RepairingLevel : 0.f;
        SpinUpClock += DeltaSeconds;
        // The target jumps from 0 to 1 once the delay is over; the gradual rise is made in Tick.
        return SpinUpClock < StartDelaySeconds ? 0.f : 1.f;
    }

    return 1.f;
}

void ACoolingTowerSteam::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (!Plume || !bOperating)
        return;

    // Runs before the distance check, so the strength keeps following its source while the camera
    // is far away.
    const float Target = UpdateTargetLevel(DeltaSeconds);
    // A full rise takes SpinUpSeconds, 45 by default, while a full fall at 0.1 a second takes ten.
    // A spin-up time of zero jumps straight to the target and avoids the division. Min and Max
    // stop the step from overshooting.
    if (Level < Target)
        Level = SpinUpSeconds > 0.f ? FMath::Min(Level + DeltaSeconds / SpinUpSeconds, Target) : Target;
    else if (Level > Target)
        Level = FMath::Max(Level - FallPerSecond * DeltaSeconds, Target);
    if (Level <= 0.f)
        return;

    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0);
    if (!Camera)
        return;
    const double DistanceSquared = FVector::DistSquared(Camera->GetCameraLocation(), GetActorLocation());
    if (DistanceSquared > static_cast<double>(MaxDistanceCm) * MaxDistanceCm)
        return;

    // The colour changes slowly, so twice a second is enough. The timer stands still while the
    // camera is out of range.
    ColourTimer -= DeltaSeconds;
    if (ColourTimer <= 0.f)
    {
        ColourTimer = ColourInterval;
        ApplyColour();
    }

    float Wind = 0.f;
    FVector Direction;
    GetWind(Wind, Direction);

    // Beyond FarDistanceCm the tower sends up three quarters of the puffs and no wisps.
    const bool bFar = DistanceSquared > static_cast<double>(FarDistanceCm) * FarDistanceCm;
    const float FarFactor = bFar ? 0.75f : 1.f;

    // A slow sway over minutes with some noise on top, so the plume breathes rather than pulses.
    const double T = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    // The sway factor runs from 0.7 to 1 and the noise factor from 0.65 to 1.35, so together they
    // vary the rate between about 0.46 and 1.35 times normal.
    const float Sway = static_cast<float>(std::sin(T * UE_DOUBLE_PI * 2.0 / SwayPeriod + SwayPhase));
    const float Noise = PerlinNoise1D(T * 0.13 + NoiseSeed);
    const float M = FMath::Max((0.85f + 0.15f * Sway) * (1.f + 0.35f * Noise), 0.2f);

    PuffAccumulator += M * FarFactor * Intensity * Level * DeltaSeconds * PuffsPerSecond;
    while (PuffAccumulator >= 1.f)
    {
        PuffAccumulator -= 1.f;
        SpawnPuff(0.f, Wind, Direction);
    }

    if (bFar)
        return;
    WispAccumulator += Intensity * Level * DeltaSeconds * WispsPerSecond;
    while (WispAccumulator >= 1.f)
    {
        WispAccumulator -= 1.f;
        SpawnWisp(Wind, Direction);
    }
}

// E follows the sun's height as a sine: 0 at 6:00 and 18:00, 1 at noon. Morning and evening are
// therefore treated alike.
void ACoolingTowerSteam::GetDayAndDuskWeights(float Hour, float& OutDay, float& OutDusk)
{
    const float E = std::sin((Hour - 6.f) * UE_PI / 12.f);
    if (E < -0.12f)
    {
        OutDay = 0.f;
    }
    else if (E >= 0.3f)
    {
        OutDay = 1.f;
    }
    else
    {
        // Smooth blend over E from -0.12 to 0.3. At 6:00 E is 0, X is about 0.286 and the day
        // weight comes to about 0.2.
        const float X = (E + 0.12f) / 0.42f;
        OutDay = 3.f * X * X - 2.f * X * X * X;
    }
    // A tent that peaks at 0.8 just after sunrise and just before sunset, where E is 0.08, and
    // reaches zero 0.22 to either side. At 6:00 it gives about 0.51.
    OutDusk = 0.8f * FMath::Clamp(1.f - FMath::Abs(E - 0.08f) / 0.22f, 0.f, 1.f);
}

FLinearColor ACoolingTowerSteam::ComputeSteamColor() const
{
    float Day = 1.f;
    float Dusk = 0.f;
    if (const ADayNightCycleManager* Clock = DayNightManager.Get())
        GetDayAndDuskWeights(Clock->GetTimeOfDay(), Day, Dusk);

    // Blends from night to day colour first and then pulls the result towards its tinted self. A
    // channel at 0.9 with a tint of 0.62 and a dusk weight of 0.5 ends at 0.729.
    auto Channel = [&](float Steam, float Night, float Tint) {
        float C = Night + (Steam - Night) * Day;
        return C + (C * Tint - C) * Dusk;
    };
    FLinearColor Colour(Channel(SteamColor.R, NightColor.R, DuskTint.R),
                        Channel(SteamColor.G, NightColor.G, DuskTint.G),
                        Channel(SteamColor.B, NightColor.B, DuskTint.B), 1.f);
    if (const UWeatherSubsystem* Weather = UWeatherSubsystem::Get(this))
    {
        // The stronger of fog and rain counts, not their sum, so full fog with full rain still
        // leaves 78 % of the brightness.
        const float Grey = 1.f - 0.22f * FMath::Max(Weather->FogAmount, Weather->RainAmount);
        Colour.R *= Grey;
        Colour.G *= Grey;
        Colour.B *= Grey;
    }
    return Colour;
}

void ACoolingTowerSteam::ApplyColour()
{
    if (Plume)
        Plume->SetColor(ComputeSteamColor(), -1.f);
}

void ACoolingTowerSteam::GetWind(float& OutAmount, FVector& OutDirection) const
{
    const FVector Default = FVector(1.0, 0.35, 0.0).GetSafeNormal();
    OutAmount = 0.f;
    OutDirection = Default;
    if (const UWeatherSubsystem* Weather = UWeatherSubsystem::Get(this))
    {
        OutAmount = Weather->WindAmount;
        // Only the horizontal part of the wind is used; when that is practically zero the default
        // direction stands in, so the plume still has a way to lean.
        OutDirection = FVector(Weather->WindDirection.X, Weather->WindDirection.Y, 0.0).GetSafeNormal(1.e-4, Default);
    }
}

void ACoolingTowerSteam::SpawnPuff(float PreAgeSeconds, float Wind, const FVector& Direction)
{
    if (!Plume)
        return;
    FFXParticleSpawn Spawn;
    // Starts within the inner 45 % of the rim radius, so the wide puffs do not begin outside the
    // tower's mouth.
    const FVector Q = PointInDisc(0.45 * RimRadiusCm);
    Spawn.Location = GetActorLocation() + FVector(Q.X, Q.Y, 0.08 * RimRadiusCm);
    Spawn.Velocity = FVector(SteamRand(-60.f, 60.f), SteamRand(-60.f, 60.f), RiseSpeed * SteamRand(0.85f, 1.15f));

    // Drag pulls the puff's sideways speed toward the wind speed S.
    const float S = (Wind * HighWindCmS + BreezeCmS) * SteamRand(0.8f, 1.15f);
    // Acceleration and drag balance at S sideways: a speed of 300 cm/s with a drag of 0.1 needs 30
    // cm/s2. Upwards, a buoyancy of 30 settles at 300 cm/s, so a puff leaving at about 700 slows
    // as it climbs.
    Spawn.Acceleration =
        FVector(Direction.X * S * Drag, Direction.Y * S * Drag, BuoyancyCmS2 * SteamRand(0.8f, 1.2f) + Direction.Z * S * Drag);
    Spawn.Drag = Drag;
    Spawn.Rotation = FRotator(SteamRand(-12.f, 12.f), SteamRand(0.f, 360.f), SteamRand(-12.f, 12.f));
    Spawn.RotationRate = FRotator(0.0, SteamRand(-5.f, 5.f), 0.0);

    // The sphere mesh is 100 cm across, so 0.02 times the radius is the scale that would span the
    // whole rim. The defaults give 1890 * 0.02 * 0.62, about 23.4, a puff some 23 m wide.
    const float Base = RimRadiusCm * 0.02f * StartSizeOfRim;
    const float K = SteamRand(0.9f, 1.15f);
    Spawn.StartScale = FVector(Base * K, Base * SteamRand(0.9f, 1.15f), Base * SteamRand(0.62f, 0.82f));
    const float End = Base * GrowFactor * SteamRand(0.85f, 1.15f);
    Spawn.EndScale = FVector(End * K, End, 0.85 * End);

    const float R = FMath::FRand();
    // Strong wind tears puffs apart sooner: at a wind of 1 an average 32 second puff lasts 17.6
    // seconds.
    Spawn.Lifetime = PuffLifeSeconds * (0.85f + 0.3f * R) * (1.f - 0.45f * Wind);
    Spawn.FadeInFraction = 0.06f;
    const float R2 = FMath::FRand();
    Spawn.StartFade = FMath::Clamp(Level * Intensity, 0.f, 1.f) * Opacity * (0.8f + 0.2f * R2) * (1.f - 0.3f * Wind);
    Spawn.EndFade = 0.f;

    if (PreAgeSeconds > 0.f)
    {
        // A puff that would have gone by now, or has no more than half a second left, is not
        // spawned.
        if (PreAgeSeconds >= Spawn.Lifetime - 0.5f)
            return;
        // Run the puff's motion forward as the particle simulation would have.
        float Left = PreAgeSeconds;
        while (Left > 0.f)
        {
            // Short steps keep the path close to what the simulation would give; a single step
            // over many seconds would badly misplace the puff.
            const float Step = FMath::Min(Left, MaxPreAgeStep);
            Spawn.Velocity += Spawn.Acceleration * Step;
            Spawn.Velocity *= std::exp(-Spawn.Drag * Step);
            Spawn.Location += Spawn.Velocity * Step;
            Spawn.Rotation += Spawn.RotationRate * Step;
            Left -= Step;
        }
        // The share of life already spent, taken before Lifetime is shortened. A 32 second puff
        // aged 16 seconds gets 0.5: it starts halfway to its end size at half the opacity, with 16
        // seconds to go. The fade-in is dropped because the puff should already be fully visible.
        const float F = PreAgeSeconds / Spawn.Lifetime;
        Spawn.FadeInFraction = 0.f;
        Spawn.Lifetime -= PreAgeSeconds;
        Spawn.StartScale = Spawn.StartScale + (Spawn.EndScale - Spawn.StartScale) * F;
        Spawn.StartFade *= 1.f - F;
    }
    Plume->SpawnParticle(Spawn);
}

void ACoolingTowerSteam::SpawnWisp(float Wind, const FVector& Direction)
{
    if (!Plume)
        return;
    FFXParticleSpawn Spawn;
    const FVector Q = PointInDisc(0.6 * RimRadiusCm);
    Spawn.Location = GetActorLocation() + FVector(Q.X, Q.Y, -0.05 * RimRadiusCm);
    Spawn.Velocity = FVector(0.0, 0.0, RiseSpeed * SteamRand(0.7f, 0.95f));
    // Together with the 0.18 below this sets the drift: 0.18 / 0.3 is 0.6 of the wind speed.
    Spawn.Drag = 0.3f;
    const float S = Wind * HighWindCmS + BreezeCmS;
    // Drifts at 60 % of the wind.
    Spawn.Acceleration = Direction * (S * 0.18f);
    Spawn.Rotation = FRotator(0.0, SteamRand(0.f, 360.f), 0.0);
    const float W = RimRadiusCm * 0.0084f;
    Spawn.StartScale = FVector(W, W, 0.6 * W);
    Spawn.EndScale = FVector(1.9 * W, 1.9 * W, 1.4 * W);
    Spawn.Lifetime = SteamRand(4.4f, 6.6f);
    Spawn.FadeInFraction = 0.15f;
    Spawn.StartFade = FMath::Clamp(Level * Intensity, 0.f, 1.f) * Opacity * 1.1f;
    Spawn.EndFade = 0.f;
    Plume->SpawnParticle(Spawn);
}

void ACoolingTowerSteam::Prewarm()
{
    float Wind = 0.f;
    FVector Direction;
    GetWind(Wind, Direction);
    // Uses the average rate without sway or noise. The check also guards the division that gives
    // the spacing.
    const float Rate = Level * Intensity * PuffsPerSecond;
    if (Rate <= 0.f || PuffLifeSeconds <= 0.f)
        return;
    // Puffs of every age the plume would hold, oldest first.
    const float Spacing = 1.f / Rate;
    // More puffs than the pool holds would only be dropped.
    int32 Budget = Plume ? Plume->GetPoolSize() * 2 : 0;
    // At the default rate the ages run 32, 30 and so on down to 2 seconds, sixteen puffs in all.
    // Each age is varied by up to 10 % so the plume shows no even layers, and SpawnPuff skips
    // those that have outlived their random lifetime.
    for (float T = PuffLifeSeconds; T > 0.f && Budget > 0; T -= Spacing, --Budget)
        SpawnPuff(T * SteamRand(0.9f, 1.1f), Wind, Direction);
}
