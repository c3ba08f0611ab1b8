/*
 * Emits smoke puffs, plus embers when set up as a bonfire, through mesh particle pools that
 * BeginPlay creates. Each Tick first gives up if there is no camera or it is too far away, then
 * turns the elapsed time into whole particles through fractional accumulators. SpawnPuff and
 * SpawnEmber each describe one randomised particle and hand it to their pool. Rate, lifetime and
 * colour go into the pools in BeginPlay, so raising the rate later does not enlarge them.
 */
#include "Kelpmoor/World/ChimneySmoke.h"

#include <cmath>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/SceneComponent.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Types/FXParticleSpawn.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

KP_BEGIN_CLASS(AChimneySmoke)
KP_PROPERTY(bIsBonfire, Editable)
KP_PROPERTY(PuffsPerSecond, Editable)
KP_PROPERTY(PuffColor, Editable)
KP_PROPERTY(RiseSpeed, Editable)
KP_PROPERTY(Drift, Editable)
KP_PROPERTY(StartSize, Editable)
KP_PROPERTY(EndSize, Editable)
KP_PROPERTY(PuffLifeSeconds, Editable)
KP_PROPERTY(bSmokeAllDay, Editable)
KP_PROPERTY(MaxDistanceCm, Editable)
KP_PROPERTY(Smoke, Plain)
KP_PROPERTY(Embers, Plain)
KP_END_CLASS()

namespace {
const TCHAR* const CubePath = TEXT("/Engine/BasicShapes/Cube.Cube");
const TCHAR* const SmokeSpherePath = TEXT("/Engine/BasicShapes/Sphere.Sphere");
constexpr float EmbersPerSecond = 6.f;

float SmokeRand(float Min, float Max)
{
    return FMath::FRandRange(Min, Max);
}
} // namespace

AChimneySmoke::AChimneySmoke()
{
    PrimaryActorTick.bCanEverTick = true;
    // Ticking twenty times a second is enough, because the accumulators work from elapsed time and
    // the puff rate does not depend on the interval.
    PrimaryActorTick.TickInterval = 0.05f;
    SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root"))));
}

void AChimneySmoke::BeginPlay()
{
    Super::BeginPlay();

    // A bonfire sets minimums for rate and sizes, so larger values set in the level survive, while
    // the colour and the all-day flag are simply overwritten. This has to come before the pool is
    // sized and coloured below.
    if (bIsBonfire)
    {
        PuffsPerSecond = FMath::Max(PuffsPerSecond, 2.2f);
        EndSize = FMath::Max(EndSize, 3.2f);
        StartSize = FMath::Max(StartSize, 0.6f);
        PuffColor = FLinearColor(0.42f, 0.41f, 0.4f, 1.0f);
        bSmokeAllDay = true;
        Embers = UFXMeshParticles::Create(this, CubePath, FLinearColor(1.0f, 0.45f, 0.08f, 1.0f), 6.f, 24, false);
    }

    // Sized for the puffs alive at once, with four spare for lifetimes that run up to 15 % long:
    // 0.9 puffs a second for 7 seconds is 6.3, rounded up to 7, so 11 slots.
    const int32 PoolSize = static_cast<int32>(std::ceil(PuffsPerSecond * PuffLifeSeconds)) + 4;
    Smoke = UFXMeshParticles::Create(this, SmokeSpherePath, PuffColor, 0.5f, PoolSize, true);

    TActorIterator<ADayNightCycleManager> It(GetWorld());
    // Without a clock in the world the handle stays empty and Tick smokes at the full rate at
    // every hour.
    DayNightManager = It ? *It : nullptr;

    // A random start phase keeps neighbouring chimneys from puffing in step.
    SmokeAccumulator = FMath::FRand();
}

void AChimneySmoke::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);

    const APlayerCameraManager* Camera = UGameplayStatics::GetPlayerCameraManager(this, 0);
    if (!Camera)
        return;
    // Leaving here also stops the accumulators, so no burst of overdue puffs appears when the
    // camera comes back.
    if (FVector::DistSquared(Camera->GetCameraLocation(), GetActorLocation()) >
        static_cast<double>(MaxDistanceCm) * MaxDistanceCm)
        return;

    float Factor = 1.f;
    if (!bSmokeAllDay)
    {
        if (const ADayNightCycleManager* Clock = DayNightManager.Get())
        {
            // From 10:00 until just before 16:00 the default 0.9 puffs a second drops to 0.225,
            // about one every 4.4 seconds.
            const float Hour = Clock->GetTimeOfDay();
            if (Hour >= 10.f && Hour < 16.f)
                Factor = 0.25f;
        }
    }

    SmokeAccumulator += DeltaSeconds * PuffsPerSecond * Factor;
    // The fraction left over is carried on: an accumulator at 2.4 spawns two puffs and keeps 0.4.
    while (SmokeAccumulator >= 1.f)
    {
        SmokeAccumulator -= 1.f;
        SpawnPuff();
    }

    if (Embers)
    {
        EmberAccumulator += DeltaSeconds * EmbersPerSecond;
        while (EmberAccumulator >= 1.f)
        {
            EmberAccumulator -= 1.f;
            SpawnEmber();
        }
    }
}

void AChimneySmoke::SpawnPuff()
{
    if (!Smoke)
        return;
    FFXParticleSpawn Spawn;
    Spawn.Location = GetActorLocation() + FVector(SmokeRand(-12.f, 12.f), SmokeRand(-12.f, 12.f), 0.0);
    // One factor scales the whole drift, so puffs differ in speed but lean the same way.
    const float M = SmokeRand(0.6f, 1.2f);
    Spawn.Velocity = FVector(Drift.X * M, Drift.Y * M, Drift.Z * M + RiseSpeed * SmokeRand(0.8f, 1.2f));
    Spawn.Rotation = FRotator(SmokeRand(0.f, 360.f), SmokeRand(0.f, 360.f), 0.0);
    Spawn.RotationRate = FRotator(0.0, SmokeRand(-20.f, 20.f), 0.0);
    Spawn.StartScale = FVector(StartSize, StartSize, StartSize);
    const float End = EndSize * SmokeRand(0.8f, 1.2f);
    Spawn.EndScale = FVector(End, End, End);
    Spawn.Drag = 0.12f;
    Spawn.Lifetime = PuffLifeSeconds * SmokeRand(0.8f, 1.15f);
    Spawn.StartFade = bIsBonfire ? 0.55f : 0.4f;
    Spawn.EndFade = 0.f;
    Spawn.FadeInFraction = 0.12f;
    Smoke->SpawnParticle(Spawn);
}

// Does not check the pool itself: it may only be called while Embers exists, as Tick makes sure.
void AChimneySmoke::SpawnEmber()
{
    FFXParticleSpawn Spawn;
    Spawn.Location = GetActorLocation() + FVector(SmokeRand(-40.f, 40.f), SmokeRand(-40.f, 40.f), 0.0);
    Spawn.Velocity = FVector(SmokeRand(-30.f, 30.f), SmokeRand(-30.f, 30.f), SmokeRand(150.f, 280.f));
    Spawn.RotationRate = FRotator(SmokeRand(-300.f, 300.f), SmokeRand(-300.f, 300.f), 0.0);
    Spawn.StartScale = FVector(0.04, 0.04, 0.04);
    Spawn.EndScale = FVector(0.01, 0.01, 0.01);
    Spawn.Drag = 0.6f;
    Spawn.Lifetime = SmokeRand(0.8f, 1.6f);
    Spawn.StartFade = 1.f;
    Spawn.EndFade = 0.f;
    Spawn.Gravity = 0.f;
    Embers->SpawnParticle(Spawn);
}
