/*
 * Carries a boat along a spline, to and fro between its ends or round a loop, or keeps it moored
 * at the actor's origin. OnConstruction and BeginPlay both rebuild the path and parts and then
 * snap the boat into place. While under way, Tick works out how far the boat may still run,
 * derives a speed from that, advances Distance, and hands over to PlaceCarrier and SpawnWake.
 * Distance, Direction and Speed are the travel state these steps share.
 */
#include "Kelpmoor/World/HarbourBoat.h"

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/SplineComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/Types/FXParticleSpawn.h"
#include "Kelpmoor/World/FloatingBobComponent.h"
#include "Kelpmoor/World/HarbourWater.h"
#include "Kelpmoor/World/LiftBridge.h"

#include <cmath>

KP_BEGIN_CLASS(AHarbourBoat)
KP_PROPERTY(Mode, Editable)
KP_PROPERTY(HullMesh, Editable)
KP_PROPERTY(Parts, Editable)
KP_PROPERTY(HullLengthCm, Editable)
KP_PROPERTY(HullBeamCm, Editable)
KP_PROPERTY(HeaveScale, Editable)
KP_PROPERTY(CruiseSpeedCmS, Editable)
KP_PROPERTY(AccelerationCmS2, Editable)
KP_PROPERTY(DwellSeconds, Editable)
KP_PROPERTY(TurnRateDegS, Editable)
KP_PROPERTY(StartDelaySeconds, Editable)
KP_PROPERTY(RequiredProjectId, Editable)
KP_REFERENCE(Bridge, Editable)
KP_PROPERTY(BridgeCrossDistanceCm, Editable)
KP_PROPERTY(BridgeRequestAheadCm, Editable)
KP_PROPERTY(BridgeStopShortCm, Editable)
KP_PROPERTY(BridgeClearAfterCm, Editable)
KP_PROPERTY(HornSound, Editable)
KP_PROPERTY(WakeRate, Editable)
KP_PROPERTY(PathPoints, Editable)
KP_PROPERTY(Path, Plain)
KP_PROPERTY(Root, Plain)
KP_PROPERTY(Carrier, Plain)
KP_PROPERTY(Bob, Plain)
KP_PROPERTY(Hull, Plain)
KP_END_CLASS()

namespace {
// The signed shortest turn from one yaw to another, degrees.
double BoatYawDelta(double From, double To)
{
    // The remainder lies between -360 and 360, so one correction is enough: from 350 to 10 gives
    // -340, which becomes 20.
    double Delta = std::fmod(To - From, 360.0);
    if (Delta > 180.0) Delta -= 360.0;
    if (Delta < -180.0) Delta += 360.0;
    return Delta;
}
} // namespace

AHarbourBoat::AHarbourBoat()
{
    PrimaryActorTick.bCanEverTick = true;
    Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    SetRootComponent(Root);
    Path = CreateDefaultSubobject<USplineComponent>(FName("Path"));
    Path->SetupAttachment(Root);
    Path->ClearSplinePoints();
    // Only the carrier travels. The root keeps the spline and the water height in place, and the
    // bob component between carrier and hull adds its motion without disturbing the position on
    // the path.
    Carrier = CreateDefaultSubobject<USceneComponent>(FName("Carrier"));
    Carrier->SetupAttachment(Root);
    Carrier->SetMobility(EComponentMobility::Movable);
    Bob = CreateDefaultSubobject<UFloatingBobComponent>(FName("Bob"));
    Bob->SetupAttachment(Carrier);
    Hull = CreateDefaultSubobject<UStaticMeshComponent>(FName("Hull"));
    Hull->SetupAttachment(Bob);
    Hull->SetMobility(EComponentMobility::Movable);
    Hull->SetCollisionProfileName(FName(TEXT("BlockAll")));
    HornSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Ship_Horn.Ship_Horn")));
}

// Points are added with updates held back, and the last call does the single update. The loop
// closes only in Loop mode with three points or more.
void AHarbourBoat::RebuildPath()
{
    if (!Path) return;
    Path->ClearSplinePoints(false);
    for (const FVector& Point : PathPoints) Path->AddSplinePoint(Point, ESplineCoordinateSpace::Local, false);
    Path->SetClosedLoop(Mode == EHarbourBoatMode::Loop && PathPoints.Num() > 2, true);
}

bool AHarbourBoat::HasUsablePath() const
{
    // A path whose points all lie in one place has no length to travel (or to wrap a loop's distance round).
    return Path && Path->GetNumberOfSplinePoints() >= 2 && Path->GetSplineLength() >= 1.f;
}

void AHarbourBoat::RebuildParts()
{
    // This runs at construction and again at BeginPlay, so the old parts must go first or they
    // would double up.
    for (UStaticMeshComponent* Part : PartComponents)
        if (IsValid(Part)) Part->DestroyComponent();
    PartComponents.Reset();
    for (const FHarbourBoatPart& Part : Parts)
    {
        if (!Part.Mesh) continue;
        auto* Component = NewObject<UStaticMeshComponent>(this);
        Component->SetMobility(EComponentMobility::Movable);
        Component->SetStaticMesh(Part.Mesh);
        // Attached to the bob component, like the hull, so that parts and hull move as one.
        Component->SetupAttachment(Bob);
        Component->SetRelativeTransform(Part.Offset);
        Component->SetCollisionProfileName(Hull->GetCollisionProfileName());
        Component->RegisterComponent();
        PartComponents.Add(Component);
    }
}

void AHarbourBoat::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    RebuildPath();
    Hull->SetStaticMesh(HullMesh);
    RebuildParts();
    Distance = 0.f;
    PlaceCarrier(0.f, true);
}

void AHarbourBoat::BeginPlay()
{
    Super::BeginPlay();
    RebuildPath();
    Hull->SetStaticMesh(HullMesh);
    RebuildParts();
    if (HullMesh)
    {
        const FVector Size = HullMesh->GetBoundingBox().GetSize();
        // A positive override wins; otherwise the mesh bounds count, with a floor of 100 cm.
        // SpawnWake reads these sizes back to place its puffs.
        Bob->HullLengthCm = HullLengthCm > 0.f ? HullLengthCm : float(FMath::Max(Size.X, 100.0));
        Bob->HullWidthCm = HullBeamCm > 0.f ? HullBeamCm : float(FMath::Max(Size.Y, 100.0));
    }
    Bob->HeaveScale = HeaveScale;
    // Must follow RebuildParts, which gives each new part the hull's collision profile.
    if (Mode != EHarbourBoatMode::Moored && HasUsablePath())
    {
        // Moving boats pass through the quays and each other.
        Hull->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        for (UStaticMeshComponent* Part : PartComponents) Part->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        WakeFX = UFXMeshParticles::Create(this, TEXT("/Engine/BasicShapes/Sphere.Sphere"), FLinearColor(0.90f, 0.94f, 0.95f, 1.f), 0.5f, 96,
                                          true);
        if (USoundBase* Horn = HornSound.LoadSynchronous())
            HornAudio = AHarbourWater::MakeHarbourSound(this, Carrier, Horn, FVector(0.0, 0.0, 0.0), 3000.f, 40000.f);
        Distance = 0.f;
        Speed = 0.f;
        Direction = 1.f;
        bWaiting = true;
        // The random share of the dwell spreads out boats with equal settings: a delay of 5 s and
        // a dwell of 60 s give a start 5 to 65 s from now.
        DepartureTime = (GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0) + StartDelaySeconds + FMath::FRand() * DwellSeconds;
    }
    PlaceCarrier(0.f, true);
}

void AHarbourBoat::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    // A boat removed near the bridge must withdraw its request, as no later tick will do it.
    if (bLiftRequested && Bridge) Bridge->ReleaseLift(this);
    bLiftRequested = false;
    Super::EndPlay(EndPlayReason);
}

// With no project required the boat is free to go. A missing world, game instance or subsystem
// counts as no, so the boat keeps waiting. Tick asks only while waiting, so a boat under way is
// not held back by this.
bool AHarbourBoat::MayLeave() const
{
    if (RequiredProjectId.IsNone()) return true;
    const UWorld* World = GetWorld();
    const UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    const URegionSubsystem* Regions = Instance ? Instance->GetSubsystem<URegionSubsystem>() : nullptr;
    return Regions && Regions->GetProjectStage(RequiredProjectId) == ERestorationStage::Online;
}

void AHarbourBoat::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // Also guards the loop's division by Length further down.
    if (Mode == EHarbourBoatMode::Moored || !HasUsablePath()) return;
    const UWorld* World = GetWorld();
    const double Now = World ? World->GetTimeSeconds() : 0.0;
    const float Length = Path->GetSplineLength();

    if (bWaiting)
    {
        Speed = 0.f;
        if (Now >= DepartureTime && MayLeave())
        {
            bWaiting = false;
            if (HornAudio) HornAudio->Play();
        }
        else
        {
            // Direction was already reversed on arrival, so the boat swings round at its berth
            // during the last part of the wait. At 6 degrees a second a half turn needs 30 s, so
            // it begins 30 s before departure.
            if (Now >= DepartureTime - 180.0 / FMath::Max(TurnRateDegS, 0.001f)) PlaceCarrier(DeltaSeconds, false);
            return;
        }
    }

    // A loop has no end to brake for, so its distance left is simply huge.
    float Remaining = Mode == EHarbourBoatMode::Loop ? 1e12f : (Direction > 0.f ? Length - Distance : Distance);
    if (Bridge && BridgeCrossDistanceCm > 0.f)
    {
        // Positive before the crossing and negative after it, whichever way the boat runs:
        // crossing at 5000, boat at 6000 heading back, gives 1000.
        const float Ahead = (BridgeCrossDistanceCm - Distance) * Direction;
        if (Ahead > -BridgeClearAfterCm && Ahead < BridgeRequestAheadCm)
        {
            if (!bLiftRequested)
            {
                // The flag makes this one request per passage. It stays in force until the boat is
                // BridgeClearAfterCm past the crossing.
                Bridge->RequestLift(this);
                bLiftRequested = true;
            }
            // Until the bridge is fully raised, the stopping point before it acts as the end of
            // the path. Once past the crossing the boat is no longer held.
            if (Bridge->GetState() != ELiftBridgeState::Raised && Ahead > 0.f)
                Remaining = FMath::Min(Remaining, FMath::Max(Ahead - BridgeStopShortCm, 0.f));
        }
        else if (bLiftRequested)
        {
            Bridge->ReleaseLift(this);
            bLiftRequested = false;
        }
    }

    // The highest speed from which the boat can still stop in the distance left, v = sqrt(2as):
    // 2500 cm at 50 cm/s2 allows 500 cm/s. The clamp below then limits the change per tick, both
    // speeding up and slowing down.
    const float Target = FMath::Min(std::sqrt(2.f * AccelerationCmS2 * FMath::Max(Remaining, 0.f)), CruiseSpeedCmS);
    const float Step = AccelerationCmS2 * DeltaSeconds;
    Speed = FMath::Clamp(Target, Speed - Step, Speed + Step);
    Speed = FMath::Max(Speed, 0.f);

    Distance += Speed * DeltaSeconds * Direction;
    if (Mode == EHarbourBoatMode::Loop)
    {
        Distance = std::fmod(Distance, Length);
        if (Distance < 0.f) Distance += Length;
    }
    else if ((Direction > 0.f && Distance >= Length - 1.f) || (Direction < 0.f && Distance <= 1.f))
    {
        // The braking speed fades towards zero near the end, so arrival counts from 1 cm short
        // instead of waiting for an exact hit. Reversing now lets the waiting ticks turn the boat
        // to its next course.
        bWaiting = true;
        Speed = 0.f;
        Direction = -Direction;
        DepartureTime = Now + DwellSeconds;
        Distance = FMath::Clamp(Distance, 0.f, Length);
    }
    PlaceCarrier(DeltaSeconds, false);
    SpawnWake(DeltaSeconds);
}

void AHarbourBoat::PlaceCarrier(float DeltaSeconds, bool bSnap)
{
    if (!Carrier) return;
    if (Mode == EHarbourBoatMode::Moored || !HasUsablePath())
    {
        Carrier->SetRelativeLocationAndRotation(FVector(0.0, 0.0, 0.0), FRotator(0.0, 0.0, 0.0));
        return;
    }
    FVector At = Path->GetLocationAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World);
    // The height comes from the actor, so uneven path points cannot lift the boat off the water.
    At.Z = GetActorLocation().Z;
    FVector Heading = Path->GetDirectionAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World) * Direction;
    Heading.Z = 0.0;
    // A heading with no level part has no yaw, so the last one is kept.
    const double TargetYaw = Heading.IsNearlyZero() ? Yaw : Heading.Rotation().Yaw;
    if (bSnap || !bHasYaw)
        Yaw = float(TargetYaw);
    else
    {
        const double MaxTurn = TurnRateDegS * DeltaSeconds;
        // Turns the short way at a limited rate: at 10 degrees a second, a 0.1 s tick from 350
        // towards 10 gives 351.
        Yaw = float(Yaw + FMath::Clamp(BoatYawDelta(Yaw, TargetYaw), -MaxTurn, MaxTurn));
    }
    bHasYaw = true;
    Carrier->SetWorldLocationAndRotation(At, FRotator(0.0, Yaw, 0.0));
}

void AHarbourBoat::SpawnWake(float DeltaSeconds)
{
    if (!WakeFX || WakeRate <= 0.f || Speed < 30.f) return;
    // Fractions carry over between ticks, so the rate holds at any frame rate. At half cruising
    // speed and a rate of 20, a 0.02 s tick adds 0.2, one puff every five ticks.
    WakeAccumulator += FMath::Clamp(Speed / FMath::Max(CruiseSpeedCmS, 1.f), 0.f, 1.f) * WakeRate * DeltaSeconds;
    const FTransform Frame = Carrier->GetComponentTransform();
    const FVector Forward = Frame.GetUnitAxis(0);
    const FVector Right = Frame.GetUnitAxis(1);
    const double L = Bob->HullLengthCm, W = Bob->HullWidthCm;
    // Puffs grow with the beam, within limits: 900 cm gives 1.5, spreading to 4.5 over the puff's
    // life.
    const double R = FMath::Clamp(W / 600.0, 0.6, 4.0);
    const double WaterZ = GetActorLocation().Z + 10.0;
    while (WakeAccumulator >= 1.f)
    {
        WakeAccumulator -= 1.f;
        FFXParticleSpawn Spawn;
        // About half the puffs start at either side near the bow and drift outwards; the rest
        // start within the middle half of the stern and drift aft.
        if (FMath::FRand() < 0.5f)
        {
            const double Side = FMath::FRand() < 0.5f ? -1.0 : 1.0;
            Spawn.Location = Frame.GetLocation() + Forward * (0.4 * L) + Right * (Side * W / 2.0);
            Spawn.Velocity = Right * (Side * 0.25 * Speed);
        }
        else
        {
            Spawn.Location = Frame.GetLocation() - Forward * (L / 2.0) + Right * (FMath::FRandRange(-W / 2.0, W / 2.0) / 2.0);
            Spawn.Velocity = -Forward * (0.2 * Speed);
        }
        Spawn.Location.Z = WaterZ;
        Spawn.StartScale = FVector(R, R, 0.18 * R);
        Spawn.EndScale = FVector(3.0 * R, 3.0 * R, 0.1 * R);
        Spawn.Gravity = 0.f;
        Spawn.Drag = 0.5f;
        Spawn.StartFade = 0.55f;
        Spawn.EndFade = 0.f;
        Spawn.Lifetime = float(4.0 + 3.0 * FMath::FRand());
        // The fade is a share of the lifetime, so dividing keeps it at 0.1 s: 0.02 of a 5 s puff.
        Spawn.FadeInFraction = 0.1f / Spawn.Lifetime;
        WakeFX->SpawnParticle(Spawn);
    }
}
