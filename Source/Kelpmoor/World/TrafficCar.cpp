/*
 * Drives a traffic car along sampled lane points by setting its transform, not by physics forces.
 * A tick extends the route, looks at obstacles, derives a target speed, updates blockage and
 * overtaking, then moves the car after a collision sweep. Its place is held as a distance along
 * the route and a sideways offset. Cars read one another's route, speed and wait state, and their
 * queries share static storage, so this belongs on the game thread. A car that cannot get free
 * ignores an obstacle, ghosts through it or is relocated. Far from players it ticks, gathers and
 * traces less often.
 */
#include "Kelpmoor/World/TrafficCar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <queue>
#include <utility>
#include <vector>

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/OverlapResult.h"
#include "Engine/Render/MaterialInterface.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/SpotLightComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/WasteLitter.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Framework/KelpmoorConsoleRegistry.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Vehicle/VehicleWheelAnimationComponent.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/GameLightingSettings.h"
#include "Kelpmoor/World/TrafficSettings.h"
#include "Kelpmoor/World/TrafficSpawnSubsystem.h"

KP_BEGIN_CLASS(ATrafficCar)
KP_PROPERTY(Root, ReadOnly)
KP_PROPERTY(CarMesh, ReadOnly)
KP_PROPERTY(CollisionBox, ReadOnly)
KP_PROPERTY(CruiseSpeedMph, Editable)
KP_PROPERTY(SpeedVariationPercent, Editable)
KP_PROPERTY(SharpBendSpeedFraction, Editable)
KP_PROPERTY(AccelerationCmS2, Editable)
KP_PROPERTY(BrakingCmS2, Editable)
KP_PROPERTY(LookAheadCm, Editable)
KP_PROPERTY(StopGapCm, Editable)
KP_PROPERTY(FollowTimeGapSeconds, Editable)
KP_PROPERTY(FollowGapGain, Editable)
KP_PROPERTY(FollowMinLeaderSpeed, Editable)
KP_PROPERTY(BodyHalfWidthCm, Editable)
KP_PROPERTY(BodyHalfLengthCm, Editable)
KP_PROPERTY(OvertakeWaitSeconds, Editable)
KP_PROPERTY(OvertakePassMarginCm, Editable)
KP_PROPERTY(OvertakeOncomingClearCm, Editable)
KP_PROPERTY(OvertakeLateralSpeedCmS, Editable)
KP_PROPERTY(OvertakePullOutSpeedFraction, Editable)
KP_PROPERTY(OvertakeRecheckSeconds, Editable)
KP_PROPERTY(OvertakeScanInterval, Editable)
KP_PROPERTY(RoadItemSideGapCm, Editable)
KP_PROPERTY(RouteMinDistanceCm, Editable)
KP_PROPERTY(RouteMaxDistanceCm, Editable)
KP_PROPERTY(StuckRecoverySeconds, Editable)
KP_PROPERTY(FixedObstacleRecoverySeconds, Editable)
KP_PROPERTY(RecoveryPlayerClearanceCm, Editable)
KP_PROPERTY(RecoveryTrafficClearanceCm, Editable)
KP_PROPERTY(WheelAnimation, ReadOnly)
KP_PROPERTY(WheelPivotFL, ReadOnly)
KP_PROPERTY(WheelPivotFR, ReadOnly)
KP_PROPERTY(WheelPivotRL, ReadOnly)
KP_PROPERTY(WheelPivotRR, ReadOnly)
KP_PROPERTY(WheelMeshFL, ReadOnly)
KP_PROPERTY(WheelMeshFR, ReadOnly)
KP_PROPERTY(WheelMeshRL, ReadOnly)
KP_PROPERTY(WheelMeshRR, ReadOnly)
KP_PROPERTY(FrontWheelMesh, Editable)
KP_PROPERTY(RearWheelMesh, Editable)
KP_PROPERTY(FrontWheelMeshRadiusCm, Editable)
KP_PROPERTY(RearWheelMeshRadiusCm, Editable)
KP_PROPERTY(PaintMaterials, Editable)
KP_PROPERTY(PaintSlotName, Editable)
KP_PROPERTY(HeadlightLeft, ReadOnly)
KP_PROPERTY(HeadlightRight, ReadOnly)
KP_PROPERTY(HeadlightGlowLeft, ReadOnly)
KP_PROPERTY(HeadlightGlowRight, ReadOnly)
KP_PROPERTY(bAutoLayout, Editable)
KP_PROPERTY(WheelBaseCm, Editable)
KP_PROPERTY(TrackWidthCm, Editable)
KP_PROPERTY(RearTrackWidthCm, Editable)
KP_PROPERTY(WheelRadiusCm, Editable)
KP_PROPERTY(BodyFrontCm, Editable)
KP_PROPERTY(BodyRearCm, Editable)
KP_PROPERTY(BodyWidthCm, Editable)
KP_PROPERTY(BodyHeightCm, Editable)
KP_PROPERTY(HeadlightHeightCm, Editable)
KP_PROPERTY(HeadlightInsetCm, Editable)
KP_PROPERTY(HeadlightIntensity, Editable)
KP_PROPERTY(HeadlightsOnHour, Editable)
KP_PROPERTY(HeadlightsOffHour, Editable)
KP_PROPERTY(FlashIntensityMultiplier, Editable)
KP_PROPERTY(FlashRepeatSeconds, Editable)
KP_PROPERTY(HornSound, Editable)
KP_PROPERTY(HornVolume, Editable)
KP_PROPERTY(HornPitchVariationPercent, Editable)
KP_PROPERTY(HornAudio, ReadOnly)
KP_END_CLASS()

namespace {
const TCHAR* const TrafficLeftWheelPath = TEXT("/Game/TruckFBX/Truck1/SM_GT01_FrontWheel1.SM_GT01_FrontWheel1");
const TCHAR* const TrafficRightWheelPath = TEXT("/Game/TruckFBX/Truck1/SM_GT02_FrontWheel2.SM_GT02_FrontWheel2");
const TCHAR* const TrafficHornPath = TEXT("/Game/SFX/Car_Horn.Car_Horn");
// The built-in wheel meshes model a wheel of this radius away from their origin.
constexpr float TrafficBuiltInWheelRadiusCm = 44.2f;
// The largest finite float, standing for a node that PlanRoute has not reached yet.
constexpr float TrafficLargeCost = 3.4028235e38f;

// A query's parameters kept from one query to the next (the game thread's, one query at a time), so a
// query allocates nothing: the same tag and flags, and only the car (and what it passes) left out.
FCollisionQueryParams& TrafficQuery(FCollisionQueryParams& Kept, const AActor* Car, const AActor* AlsoIgnored = nullptr)
{
    // The parameters outlive the call, so without this the cars of earlier queries would stay
    // ignored.
    Kept.ClearIgnoredActors();
    Kept.AddIgnoredActor(Car);
    Kept.AddIgnoredActor(AlsoIgnored);
    return Kept;
}

FVector TrafficFlat(const FVector& V)
{
    return FVector(V.X, V.Y, 0.0);
}

// Moves Current toward Target by at most Step, taking Target when within 1e-4.
float TrafficApproach(float Current, float Target, float Step)
{
    if (FMath::Abs(Target - Current) < 1e-4f) return Target;
    // Min and Max keep the step from overshooting: 100 toward 105 with a step of 20 gives 105.
    if (Target > Current) return FMath::Min(Current + Step, Target);
    return FMath::Max(Current - Step, Target);
}

// The horizontal unit vector along a piece's travel points From -> To (indices in travel order).
FVector TrafficTravelDirection(URoadNetworkSubsystem& Roads, int32 Piece, bool bForward, int32 From, int32 To)
{
    const FRoadPiece& P = Roads.Pieces[Piece];
    const int32 Last = P.Points.Num() - 1;
    // Maps a travel index to a stored one. On a piece of five points driven backward, travel index
    // 0 is Points[4]. The clamp lets callers ask beyond either end.
    auto At = [&](int32 I) { return P.Points[bForward ? FMath::Clamp(I, 0, Last) : Last - FMath::Clamp(I, 0, Last)]; };
    return TrafficFlat(At(To) - At(From)).GetSafeNormal();
}
} // namespace

// ---- Construction ------------------------------------------------------------------------------------

ATrafficCar::ATrafficCar()
{
    PrimaryActorTick.bCanEverTick = true;
    HornSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TrafficHornPath));

    Root = CreateDefaultSubobject<USceneComponent>(FName("Root"));
    SetRootComponent(Root);

    CarMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName("CarMesh"));
    CarMesh->SetupAttachment(Root);
    // The visible mesh takes no part in collision. CollisionBox alone stands for the car, both in
    // other objects' queries and as the shape of its own sweeps.
    CarMesh->SetCollisionProfileName(FName("NoCollision"));
    CarMesh->SetGenerateOverlapEvents(false);

    CollisionBox = CreateDefaultSubobject<UBoxComponent>(FName("CollisionBox"));
    CollisionBox->SetupAttachment(Root);
    // SweepBlocked and IsLaneClear take their channel and responses from this box, so its profile
    // also decides what stops the car. The box is a child and not the root, which is why the sweep
    // is done by hand.
    CollisionBox->SetCollisionProfileName(FName("Vehicle"));
    CollisionBox->SetGenerateOverlapEvents(false);

    WheelAnimation = CreateDefaultSubobject<UVehicleWheelAnimationComponent>(FName("WheelAnimation"));
    WheelAnimation->Initialize(Root, nullptr);

    WheelPivotFL = CreateWheel(TEXT("WheelPivotFL"), TEXT("WheelMeshFL"), true, WheelMeshFL);
    WheelPivotFR = CreateWheel(TEXT("WheelPivotFR"), TEXT("WheelMeshFR"), false, WheelMeshFR);
    WheelPivotRL = CreateWheel(TEXT("WheelPivotRL"), TEXT("WheelMeshRL"), true, WheelMeshRL);
    WheelPivotRR = CreateWheel(TEXT("WheelPivotRR"), TEXT("WheelMeshRR"), false, WheelMeshRR);

    CreateHeadlight(TEXT("HeadlightLeft"), TEXT("HeadlightGlowLeft"), HeadlightLeft, HeadlightGlowLeft);
    CreateHeadlight(TEXT("HeadlightRight"), TEXT("HeadlightGlowRight"), HeadlightRight, HeadlightGlowRight);

    HornAudio = CreateDefaultSubobject<UAudioComponent>(FName("HornAudio"));
    HornAudio->SetupAttachment(Root);
    HornAudio->SetRelativeLocation(FVector(150.0, 0.0, 80.0));
    HornAudio->bAutoActivate = false;
    HornAudio->bOverrideAttenuation = true;
    HornAudio->AttenuationOverrides.bAttenuate = true;
    HornAudio->AttenuationOverrides.bSpatialize = true;
    HornAudio->AttenuationOverrides.AttenuationShape = EAttenuationShape::Sphere;
    // Full volume within 5 m, then fading over a further 40 m.
    HornAudio->AttenuationOverrides.SetInnerRadius(500.f);
    HornAudio->AttenuationOverrides.FalloffDistance = 4000.f;

    // Lays out the default dimensions. OnConstruction does it again once the instance's own values
    // are in place.
    ApplyAutoLayout();
}

USceneComponent* ATrafficCar::CreateWheel(const TCHAR* PivotName, const TCHAR* MeshName, bool bLeft, UStaticMeshComponent*& OutMesh)
{
    // The pivot carries the wheel's position on the car and the mesh hangs below it. The
    // correction for an off-centre mesh can then live on the mesh without moving the wheel's
    // centre.
    USceneComponent* Pivot = CreateDefaultSubobject<USceneComponent>(FName(PivotName));
    Pivot->SetupAttachment(Root);
    Pivot->ComponentTags.Add(FName("Wheel"));
    OutMesh = CreateDefaultSubobject<UStaticMeshComponent>(FName(MeshName));
    OutMesh->SetupAttachment(Pivot);
    OutMesh->SetCollisionProfileName(FName("NoCollision"));
    OutMesh->SetGenerateOverlapEvents(false);
    OutMesh->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, bLeft ? TrafficLeftWheelPath : TrafficRightWheelPath));
    return Pivot;
}

void ATrafficCar::CreateHeadlight(const TCHAR* BeamName, const TCHAR* GlowName, USpotLightComponent*& OutBeam,
                                  UPointLightComponent*& OutGlow)
{
    const FLinearColor Warm(1.0f, 0.95f, 0.85f);
    OutBeam = CreateDefaultSubobject<USpotLightComponent>(FName(BeamName));
    OutBeam->SetupAttachment(Root);
    OutBeam->ComponentTags.Add(FName("Headlight"));
    OutBeam->SetLightColor(Warm, true);
    OutBeam->SetIntensityUnits(ELightUnits::Candelas);
    OutBeam->SetCastShadows(false);
    OutBeam->SetAttenuationRadius(2500.f);
    OutBeam->SetInnerConeAngle(12.f);
    OutBeam->SetOuterConeAngle(32.f);
    OutBeam->MaxDrawDistance = 12000.f;
    OutBeam->MaxDistanceFadeRange = 2000.f;
    // Both lamps start hidden. UpdateLightsAndHorn shows them at night and during a flash.
    OutBeam->SetVisibility(false, true);

    OutGlow = CreateDefaultSubobject<UPointLightComponent>(FName(GlowName));
    OutGlow->SetupAttachment(Root);
    OutGlow->ComponentTags.Add(FName("Headlight"));
    OutGlow->SetLightColor(Warm, true);
    OutGlow->SetIntensityUnits(ELightUnits::Candelas);
    OutGlow->SetCastShadows(false);
    OutGlow->SetAttenuationRadius(120.f);
    OutGlow->SetSourceRadius(8.f);
    OutGlow->MaxDrawDistance = 8000.f;
    OutGlow->MaxDistanceFadeRange = 1500.f;
    OutGlow->SetVisibility(false, true);
}

void ATrafficCar::OnConstruction(const FTransform& Transform)
{
    Super::OnConstruction(Transform);
    ApplyAutoLayout();
}

void ATrafficCar::ApplyAutoLayout()
{
    // With the automatic layout off, the components and the two body half sizes at the end keep
    // whatever values they were given.
    if (!bAutoLayout) return;
    // A rear track of zero or less means the same width as in front.
    const float RearTrack = RearTrackWidthCm > 0.f ? RearTrackWidthCm : TrackWidthCm;
    PlaceWheel(WheelPivotFL, WheelMeshFL, WheelBaseCm / 2.f, -TrackWidthCm / 2.f);
    PlaceWheel(WheelPivotFR, WheelMeshFR, WheelBaseCm / 2.f, TrackWidthCm / 2.f);
    PlaceWheel(WheelPivotRL, WheelMeshRL, -WheelBaseCm / 2.f, -RearTrack / 2.f);
    PlaceWheel(WheelPivotRR, WheelMeshRR, -WheelBaseCm / 2.f, RearTrack / 2.f);
    if (WheelAnimation) WheelAnimation->WheelRadiusOverride = WheelRadiusCm;

    // The lamps' distance from the centre line: a width of 180 and an inset of 25 give 65. The
    // floor of 10 keeps a large inset from swapping left and right.
    const float E = FMath::Max(BodyWidthCm / 2.f - HeadlightInsetCm, 10.f);
    const FRotator Beam(-6.0, 0.0, 0.0);
    if (HeadlightLeft) HeadlightLeft->SetRelativeLocationAndRotation(FVector(BodyFrontCm - 10.f, -E, HeadlightHeightCm), Beam);
    if (HeadlightRight) HeadlightRight->SetRelativeLocationAndRotation(FVector(BodyFrontCm - 10.f, E, HeadlightHeightCm), Beam);
    if (HeadlightGlowLeft) HeadlightGlowLeft->SetRelativeLocation(FVector(BodyFrontCm + 5.f, -E, HeadlightHeightCm));
    if (HeadlightGlowRight) HeadlightGlowRight->SetRelativeLocation(FVector(BodyFrontCm + 5.f, E, HeadlightHeightCm));

    if (CollisionBox)
    {
        // The box leaves the lowest 30 cm free, so low edges pass beneath it. A body height of 150
        // gives H = 60 and a box from 30 to 150 cm; a very low body still gets a box 20 cm high.
        const float H = FMath::Max(BodyHeightCm - 30.f, 20.f) / 2.f;
        CollisionBox->SetBoxExtent(FVector((BodyFrontCm + BodyRearCm) / 2.f, BodyWidthCm / 2.f, H), true);
        // Front and rear are measured from the car's origin and may differ. A front of 220 and a
        // rear of 200 give a half length of 210, centred 10 cm ahead of the origin.
        CollisionBox->SetRelativeLocation(FVector((BodyFrontCm - BodyRearCm) / 2.f, 0.0, H + 30.f));
    }
    // This is the distance from the origin to the front bumper, not half of the box. The obstacle
    // scans add it to the route distance to start at the bumper. The half width below carries a 20
    // cm margin, so path tests are wider than the collision box.
    BodyHalfLengthCm = BodyFrontCm;
    BodyHalfWidthCm = BodyWidthCm / 2.f + 20.f;
}

void ATrafficCar::PlaceWheel(USceneComponent* Pivot, UStaticMeshComponent* Mesh, float X, float Y)
{
    if (!Pivot || !Mesh) return;
    Pivot->SetRelativeLocationAndRotation(FVector(X, Y, WheelRadiusCm), FRotator::ZeroRotator);
    // A configured front mesh replaces the built-in wheels on all four corners. A rear wheel uses
    // its own mesh and radius when one is set, and otherwise the front's mesh together with the
    // front's radius.
    if (FrontWheelMesh)
    {
        const bool bRear = X < 0.f;
        const bool bOwnRear = bRear && RearWheelMesh;
        Mesh->SetStaticMesh(bOwnRear ? RearWheelMesh : FrontWheelMesh);
        const float Radius = bOwnRear ? RearWheelMeshRadiusCm : FrontWheelMeshRadiusCm;
        // The radius is held to at least 1, so an unset value cannot divide by zero.
        Mesh->SetRelativeScale3D(FVector(WheelRadiusCm / FMath::Max(Radius, 1.f)));
        Mesh->SetRelativeLocationAndRotation(FVector::ZeroVector, FRotator::ZeroRotator);
        return;
    }
    // The built-in meshes lie away from their origin, so the offset that brings the wheel back to
    // its pivot must be scaled with the mesh. A wheel radius of 22.1 gives S = 0.5 and half of
    // each offset; the sideways part changes sign with the side.
    const double S = WheelRadiusCm / TrafficBuiltInWheelRadiusCm;
    Mesh->SetRelativeScale3D(FVector(S));
    Mesh->SetRelativeLocationAndRotation(FVector(-242.871 * S, (Y >= 0.f ? -90.734 : 90.734) * S, -43.779 * S),
                                         FRotator(0.0, -90.0, 0.0));
}

// ---- Start ----------------------------------------------------------------------------------------------

void ATrafficCar::PostInitializeComponents()
{
    Super::PostInitializeComponents();
    // Hides the car and takes its collision away before BeginPlay runs. BeginPlay repeats this and
    // also stops the ticking.
    if (!KPCoop::ShouldHideAmbientAI(this)) return;
    if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(GetRootComponent())) Primitive->SetSimulatePhysics(false);
    SetActorHiddenInGame(true);
    SetActorEnableCollision(false);
}

void ATrafficCar::BeginPlay()
{
    Super::BeginPlay();
    // Registration comes before the stand-down check, so a hidden car is in the spawner's list
    // too, and EndPlay can unregister without asking which kind it was.
    if (UTrafficSpawnSubsystem* Spawner = UTrafficSpawnSubsystem::Get(this)) Spawner->RegisterCar(this);
    if (KPCoop::ShouldHideAmbientAI(this))
    {
        if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(GetRootComponent())) Primitive->SetSimulatePhysics(false);
        SetActorHiddenInGame(true);
        SetActorEnableCollision(false);
        SetActorTickEnabled(false);
        if (WheelAnimation) WheelAnimation->SetComponentTickEnabled(false);
        bStoodDown = true;
        return;
    }
    // The object index separates cars created together and the cycle counter separates runs, so
    // traffic does not repeat from one start to the next.
    const int32 Seed = int32(uint32(GetObjectIndex()) ^ uint32(FPlatformTime::Cycles64() & 0xFFFFFFFFull));
    RandomStream.Initialize(Seed);

    const float V = SpeedVariationPercent / 100.f;
    const float R = RandomStream.GetFraction();
    // A mile per hour is 44.704 cm/s. At 30 mph with a variation of 10 percent the draw spreads
    // the speed from 1207 to 1475 cm/s. It is drawn once, so the car keeps its temperament.
    PersonalCruiseSpeedCmS = ((1.f - V) + R * 2.f * V) * CruiseSpeedMph * 44.704f;

    if (!PaintMaterials.IsEmpty() && CarMesh)
    {
        const float P = RandomStream.GetFraction();
        // The Min covers a product that rounds up to the number of paints. A null entry leaves the
        // mesh's own material in place.
        const int32 Index = FMath::Min(int32(P * PaintMaterials.Num()), PaintMaterials.Num() - 1);
        if (UMaterialInterface* Paint = PaintMaterials[Index]) CarMesh->SetMaterialByName(PaintSlotName, Paint);
    }
    // The wheels turn only while somebody can see them (the tick switches them on).
    if (WheelAnimation) WheelAnimation->SetComponentTickEnabled(false);
}

void ATrafficCar::EndPlay(EEndPlayReason::Type EndPlayReason)
{
    if (UTrafficSpawnSubsystem* Spawner = UTrafficSpawnSubsystem::Get(this)) Spawner->UnregisterCar(this);
    Super::EndPlay(EndPlayReason);
}

// ---- Tick -------------------------------------------------------------------------------------------------

URoadNetworkSubsystem* ATrafficCar::FindRoads() const
{
    // Kept after the first success; a null result is looked up again at the next call.
    if (!KnownRoads) KnownRoads = URoadNetworkSubsystem::Get(this);
    return KnownRoads;
}

UTrafficSpawnSubsystem* ATrafficCar::FindSpawner() const
{
    if (!KnownSpawner) KnownSpawner = UTrafficSpawnSubsystem::Get(this);
    return KnownSpawner;
}

float ATrafficCar::DesiredTickInterval() const
{
    // Near a player or seen: every frame. Out of everyone's sight a car overtaking, waiting or giving way
    // does so at the far rate too: nobody is there to see the steps; further out still, less often again.
    if (!bGroundInitialised || WasRecentlyRendered(0.5f)) return 0.f;
    const FVector Here = GetActorLocation();
    const UWorld* World = GetWorld();
    if (!World) return 0.f;
    // With no player pawn or camera in the world this stays huge and the car falls to the slowest
    // rate.
    double Nearest = 1e300;
    for (APlayerController* Player : World->GetPlayerControllers())
    {
        if (!Player) continue;
        if (const APawn* Pawn = Player->GetPawn()) Nearest = FMath::Min(Nearest, FVector::DistSquared(Pawn->GetActorLocation(), Here));
        // Pawn and camera are both measured, since a camera may be far from the pawn it belongs
        // to.
        if (const APlayerCameraManager* Camera = Player->PlayerCameraManager)
            Nearest = FMath::Min(Nearest, FVector::DistSquared(Camera->GetCameraLocation(), Here));
    }
    const double Near = double(FarTickDistanceCm);
    if (Nearest < Near * Near) return 0.f;
    // The factors apply to squared distances: 9 is three times the far distance and 36 is six
    // times. If that distance were 100 m, the rates would change at 100, 300 and 600 m.
    if (Nearest < 9.0 * Near * Near) return FarTickIntervalSeconds;
    return Nearest < 36.0 * Near * Near ? DistantTickIntervalSeconds : RemoteTickIntervalSeconds;
}

void ATrafficCar::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const float Dt = DeltaSeconds;
    URoadNetworkSubsystem* Roads = FindRoads();
    if (!Roads) return;
    // The first car to tick after a change rebuilds the network for the rest; each of them then
    // notices the new BuildRevision in ExtendRoute.
    if (Roads->bDirty) Roads->BuildRoadNetwork();
    if (Roads->Pieces.IsEmpty()) return;

    // The two arrays are parallel, one distance per point. If their lengths ever differ both are
    // dropped and the route starts afresh.
    if (RoutePoints.Num() != RouteDistances.Num())
    {
        RoutePoints.Reset();
        RouteDistances.Reset();
    }
    if (RoutePoints.Num() < 2 && !StartRoute()) return;

    // Keeps at least 50 m of route ahead. Pieces can be short, so several may be added in one
    // tick; the cap of 32 bounds the work.
    for (int32 I = 0; I < 32 && !RouteDistances.IsEmpty() && RouteDistances.Last() - RouteDistanceCm < 5000.f; ++I)
    {
        const float Before = RouteDistances.Last();
        ExtendRoute();
        // An extension that added no length would not do so on the next turn either, so the loop
        // ends until the next tick.
        if (RouteDistances.IsEmpty() || RouteDistances.Last() <= Before) break;
    }
    // ExtendRoute may have restarted the route and failed, so the lengths are checked again before
    // anything samples it.
    if (RoutePoints.Num() < 2 || RoutePoints.Num() != RouteDistances.Num()) return;

    // The order matters: the list is refreshed first, because EvaluateObstacles and the blockage
    // and overtaking steps after it all read Obstacles.
    GatherObstacles();
    const FTrafficPathResult Path = EvaluateObstacles();

    int32 BendCursor = -1;
    const FVector T0 = RouteDirectionAlong(RouteDistanceCm, BendCursor);
    float MaxAngle = 0.f;
    for (float Ahead : {400.f, 800.f, 1200.f})
    {
        const FVector Ti = RouteDirectionAlong(RouteDistanceCm + Ahead, BendCursor);
        // The clamp keeps rounding from pushing the dot product past 1, where acos would return
        // NaN.
        MaxAngle = FMath::Max(MaxAngle, float(FMath::RadiansToDegrees(std::acos(FMath::Clamp(FVector::DotProduct(T0, Ti), -1.0, 1.0)))));
    }
    // Slows linearly with the sharpest bend within 12 m. At 45 degrees and a fraction of 0.4 the
    // factor is 1 + 0.5 * (0.4 - 1) = 0.7; from 90 degrees on it is the fraction itself.
    const float BendFactor = 1.f + FMath::Clamp(MaxAngle / 90.f, 0.f, 1.f) * (SharpBendSpeedFraction - 1.f);
    // Cruise speed is scaled by bend and obstacles, while FollowCap is an absolute speed, so the
    // lower of the two holds.
    float Target = FMath::Min(BendFactor * PersonalCruiseSpeedCmS * Path.PathFactor, Path.FollowCap);
    // Taken before the overtaking limits change Target, so it says that the road ahead is stopping
    // the car and not that it holds itself back.
    const bool bWaiting = Target < 20.f;

    UpdateBlockage(Dt, Path.InPathActor, Path.GiveWayCar, bWaiting);
    // UpdateBlockage can relocate the car, which empties the route. Going on would sample nothing,
    // so the next tick begins a new one.
    if (RoutePoints.Num() != RouteDistances.Num() || RoutePoints.Num() < 2) return;

    UpdateOvertake(Dt, Path.InPathActor, bWaiting);
    if (OvertakeHoldSeconds > 0.f) Target = 0.f;
    if (bOvertaking && !bReturningToLane) Target = ApplyPullOutCaps(Target);

    // Give-way suspension: a car that has waited 6 to 8 s at a crossing goes.
    GiveWayIgnoreSeconds = FMath::Max(GiveWayIgnoreSeconds - Dt, 0.f);
    if (Path.bGivingWay && SpeedCmS < 10.f) GiveWayWaitSeconds += Dt;
    else GiveWayWaitSeconds = 0.f;
    // The limit is drawn anew on each tick, so with many ticks a second a car tends to leave
    // nearer to 6 seconds than to 8.
    const float Draw = RandomStream.GetFraction();
    if (GiveWayWaitSeconds > 6.f + 2.f * Draw)
    {
        // For these two seconds EvaluateObstacles skips the crossing test. The path scan still
        // runs, so a car standing right ahead goes on stopping this one.
        GiveWayIgnoreSeconds = 2.f;
        GiveWayWaitSeconds = 0.f;
    }
    GhostStaticSeconds = FMath::Max(GhostStaticSeconds - Dt, 0.f);

    const float Rate = Target > SpeedCmS ? AccelerationCmS2 : BrakingCmS2;
    SpeedCmS = TrafficApproach(SpeedCmS, Target, Rate * Dt);

    // Both coordinates are remembered so that a blocked move can be taken back whole.
    const float OldDistance = RouteDistanceCm;
    const float OldLateral = LateralOffsetCm;
    RouteDistanceCm = FMath::Min(RouteDistances.Last(), RouteDistanceCm + Dt * SpeedCmS);
    // The sideways speed follows the car's own but counts as at least 60 cm/s, so a nearly stopped
    // car can still edge out, and it stays within OvertakeLateralSpeedCmS.
    LateralOffsetCm = TrafficApproach(LateralOffsetCm, TargetLateralOffsetCm,
                                      Dt * FMath::Min(FMath::Max(SpeedCmS, 60.f), OvertakeLateralSpeedCmS));

    const float D = RouteDistanceCm;
    const FVector Along = RouteDirectionAt(D);
    const FVector Right(-Along.Y, Along.X, 0.0);
    const FVector P = RoutePointAt(D) + Right * LateralOffsetCm;
    const float LateralRate = Dt > 1e-4f ? (LateralOffsetCm - OldLateral) / Dt : 0.f;
    // Heading is the forward motion plus the sideways drift. Forward counts as at least 50 cm/s,
    // so a drift of 60 turns a standing car by about 50 degrees and not broadside; at 1000 cm/s
    // the same drift gives about 3.
    const FVector F = TrafficFlat(Along * FMath::Max(SpeedCmS, 50.f) + Right * LateralRate).GetSafeNormal(1e-8, GetActorForwardVector());
    if (!MoveAlongRoute(P, F, Dt))
    {
        // Without this rollback the route position would run ahead of the actor while the way is
        // blocked, and the car would jump once it cleared.
        RouteDistanceCm = OldDistance;
        LateralOffsetCm = OldLateral;
        SpeedCmS = 0.f;
    }
    TrimRoute();

    // Wheels, only while something sees the car.
    const bool bSeen = WasRecentlyRendered(1.f);
    if (WheelAnimation)
    {
        WheelAnimation->SetComponentTickEnabled(bSeen);
        if (bSeen)
        {
            // Steering is read around the front axle, half a wheelbase ahead of the car's origin.
            const float W = RouteDistanceCm + WheelBaseCm / 2.f;
            // Normalizing keeps a turn across the half circle small: from 179 to -179 degrees is 2
            // and not -358.
            const double DeltaYaw = FRotator::NormalizeAxis(RouteDirectionAt(W + 150.f).Rotation().Yaw - RouteDirectionAt(W - 150.f).Rotation().Yaw);
            // The yaw change over 300 cm of road is its curvature, and the arctangent of curvature
            // times wheelbase is the wheel angle. 18 degrees with a wheelbase of 270 gives about
            // 15.8 degrees, passed on below as 0.53 of a 30 degree lock.
            const double WheelAngle = std::atan(DeltaYaw * (UE_PI / 180.0) / 300.0 * WheelBaseCm);
            WheelAnimation->SetExternalMotion(SpeedCmS, float(FMath::RadiansToDegrees(WheelAngle) / 30.0));
        }
    }

    // A person, a vehicle under a pawn or another car earns the horn. Loose items, road blockers
    // and giving way do not.
    const bool bHornReason = Path.bInPath && Path.InPathActor && (Path.InPathActor->IsA<APawn>() || Path.InPathActor->IsA<ATrafficCar>());
    UpdateLightsAndHorn(Dt, bHornReason, Path.PathFactor);

    // Stuck timer, the last resort.
    if (SpeedCmS < 30.f) SlowSeconds += Dt;
    else SlowSeconds = 0.f;
    // When no free spot turns up the timer goes back by 5 seconds, so the search runs again after
    // that time and not on each tick. Zero or less turns this recovery off.
    if (StuckRecoverySeconds > 0.f && SlowSeconds >= StuckRecoverySeconds)
        SlowSeconds = RelocateToRandomRoadSpot() ? 0.f : StuckRecoverySeconds - 5.f;

    // Where the car's front will be along its route, for the other cars' give-way passes.
    SampleFront(FrontSamples);

    // Far from everyone and with nothing to handle, the car looks again a few times a second.
    const float Interval = DesiredTickInterval();
    // Read by the next tick, where it selects the slower gathering, the kept ground heights and
    // the shortcut in NeedsSweep.
    bFarFromEveryone = Interval > 0.f;
    if (!FMath::IsNearlyEqual(GetActorTickInterval(), Interval)) SetActorTickInterval(Interval);
}

// Places the car at P facing F, or returns false and leaves it where it was. Heights come from
// kept values, from the spawner's store or from traces, and are smoothed before the move is
// tested. On false the caller must restore its route distance and offset.
bool ATrafficCar::MoveAlongRoute(const FVector& P, const FVector& F, float DeltaSeconds)
{
    UWorld* World = GetWorld();
    const float H = 0.7f * BodyHalfLengthCm;
    float Front = float(P.Z);
    float Rear = float(P.Z);
    const double Now = World ? World->GetTimeSeconds() : 0.0;
    const bool bTraceGround = World && (!bFarFromEveryone || !bGroundInitialised || Now >= NextGroundTraceTime);
    if (!bTraceGround)
    {
        // A far car between its looks at the ground keeps the height and pitch it found last.
        Front = Rear = GroundHeight;
        // Front and rear are rebuilt from the kept pitch, so the shared formulas further down
        // return the same height and pitch again.
        Front += float(std::tan(FMath::DegreesToRadians(double(GroundPitch))) * H);
        Rear -= float(std::tan(FMath::DegreesToRadians(double(GroundPitch))) * H);
    }
    else if (UTrafficSpawnSubsystem* Spawner = FindSpawner();
             bFarFromEveryone && bGroundInitialised && LateralOffsetCm == 0.f && Spawner &&
             RouteGroundAt(*Spawner, RouteDistanceCm + H, Front) && RouteGroundAt(*Spawner, RouteDistanceCm - H, Rear))
    {
        // A far car in its lane stands on the road's kept height under its front and rear.
        NextGroundTraceTime = Now + FarGroundIntervalSeconds;
    }
    else
    {
        NextGroundTraceTime = Now + FarGroundIntervalSeconds;
        // RouteGroundAt may have filled Front before it failed for Rear, so both start again from
        // the route's own height.
        Front = Rear = float(P.Z);
        static FCollisionQueryParams Kept(FName("TrafficCarGround"), false);
        const FCollisionQueryParams& Params = TrafficQuery(Kept, this);
        const FCollisionObjectQueryParams Static(ECC_WorldStatic);
        FHitResult Hit;
        const FVector FrontAt = P + F * H;
        const FVector RearAt = P - F * H;
        // Traces from 4 m above to 8 m below. Only static world objects count, so the car does not
        // climb onto other cars or loose items.
        const bool bFront = World->LineTraceSingleByObjectType(Hit, FrontAt + FVector(0, 0, 400), FrontAt - FVector(0, 0, 800), Static, Params);
        if (bFront) Front = float(Hit.ImpactPoint.Z);
        const bool bRear = World->LineTraceSingleByObjectType(Hit, RearAt + FVector(0, 0, 400), RearAt - FVector(0, 0, 800), Static, Params);
        if (bRear) Rear = float(Hit.ImpactPoint.Z);
        // With ground at one end only, that height serves both and the car stays level there. With
        // neither, the route's height is used.
        if (bFront && !bRear) Rear = Front;
        if (bRear && !bFront) Front = Rear;
    }
    const float Height = (Front + Rear) / 2.f;
    // Heights 20 cm apart with H = 150 give atan2(20, 300), a pitch of about 3.8 degrees.
    const float Pitch = float(FMath::RadiansToDegrees(std::atan2(double(Front - Rear), 2.0 * H)));
    const double Yaw = F.Rotation().Yaw;

    // The first placement on a new route is a teleport without sweep or smoothing; there is no
    // earlier height to blend from.
    if (!bGroundInitialised)
    {
        bGroundInitialised = true;
        GroundHeight = Height;
        GroundPitch = Pitch;
        SetActorLocationAndRotation(FVector(P.X, P.Y, Height), FRotator(Pitch, Yaw, 0.0), false, nullptr, ETeleportType::TeleportPhysics);
        return true;
    }
    float NewHeight = GroundHeight;
    float NewPitch = GroundPitch;
    // Covers a share of the remaining height on each tick, a fifth at 60 frames a second. The
    // clamp makes a tick of a twelfth of a second or longer take the full height and not overshoot
    // it.
    if (FMath::Square(Height - GroundHeight) >= 1e-8f) NewHeight = GroundHeight + (Height - GroundHeight) * FMath::Clamp(12.f * DeltaSeconds, 0.f, 1.f);
    if (FMath::Square(Pitch - GroundPitch) >= 1e-8f) NewPitch = GroundPitch + (Pitch - GroundPitch) * FMath::Clamp(8.f * DeltaSeconds, 0.f, 1.f);
    const FRotator Turned = FMath::RInterpTo(GetActorRotation(), FRotator(0.0, Yaw, 0.0), DeltaSeconds, 10.0);
    const FVector NewLocation(P.X, P.Y, NewHeight);
    const FRotator NewRotation(NewPitch, Turned.Yaw, 0.0);

    // Standing still: a move of nothing is never blocked (a hit must lie ahead along the move), and there is
    // nothing to place.
    if (NewLocation.Equals(GetActorLocation(), 1e-3) && NewRotation.Equals(GetActorRotation(), 1e-5))
    {
        GroundHeight = NewHeight;
        GroundPitch = NewPitch;
        SweepBlockedSeconds = 0.f;
        return true;
    }
    bool bByCarOrPawn = false;
    // The sweep runs only if NeedsSweep asks for it. A car that skips it is moved just the same.
    if (NeedsSweep(NewLocation) && SweepBlocked(NewLocation, NewRotation, bByCarOrPawn))
    {
        if (bByCarOrPawn)
        {
            // Cars and pawns are left to UpdateBlockage, so they do not count toward ghosting
            // through fixed geometry.
            SweepBlockedSeconds = 0.f;
        }
        else
        {
            SweepBlockedSeconds += DeltaSeconds;
            // After 3 seconds against something fixed the sweep lets static hits pass for 2
            // seconds, which frees a car caught on a corner. A car waiting at a registered road
            // blocker is excepted, or it would drive through the closure.
            if (SweepBlockedSeconds > 3.f && !FindRoadBlockerEntry())
            {
                GhostStaticSeconds = 2.f;
                SweepBlockedSeconds = 0.f;
            }
        }
        return false;
    }
    GroundHeight = NewHeight;
    GroundPitch = NewPitch;
    SweepBlockedSeconds = 0.f;
    // No sweep is asked for here, since SweepBlocked has already tested this very move.
    SetActorLocationAndRotation(NewLocation, NewRotation);
    return true;
}

bool ATrafficCar::RouteGroundAt(UTrafficSpawnSubsystem& Spawner, float D, float& OutZ) const
{
    const int32 Count = RoutePoints.Num();
    if (Count < 2 || RouteDistances.Num() != Count) return false;
    // Beyond either end the end point's height is used. The result is false as soon as a needed
    // point has no kept height, and the caller then traces instead.
    if (D <= 0.f) return Spawner.FindRouteGround(RoutePoints[0], OutZ);
    if (D >= RouteDistances.Last()) return Spawner.FindRouteGround(RoutePoints.Last(), OutZ);
    const float* First = RouteDistances.GetData();
    // Finds the first point beyond D; the clamp leaves a valid segment from I - 1 to I.
    const int32 I = FMath::Clamp(int32(std::upper_bound(First, First + Count, D) - First), 1, Count - 1);
    float A = 0.f;
    float B = 0.f;
    if (!Spawner.FindRouteGround(RoutePoints[I - 1], A) || !Spawner.FindRouteGround(RoutePoints[I], B)) return false;
    const float Span = RouteDistances[I] - RouteDistances[I - 1];
    const float T = Span > 1e-4f ? (D - RouteDistances[I - 1]) / Span : 0.f;
    OutZ = A + (B - A) * T;
    return true;
}

// ---- Route sampling ---------------------------------------------------------------------------------------

FVector ATrafficCar::RoutePointAt(float D) const
{
    int32 Cursor = -1;
    return RoutePointAlong(D, Cursor);
}

FVector ATrafficCar::RoutePointAlong(float D, int32& Cursor) const
{
    const int32 Count = RoutePoints.Num();
    // If the arrays do not match, the first point is returned, or the car's own place when there
    // is none.
    if (Count == 0 || RouteDistances.Num() != Count) return Count > 0 ? RoutePoints[0] : GetActorLocation();
    if (D <= 0.f || Count == 1) return RoutePoints[0];
    if (D >= RouteDistances.Last()) return RoutePoints.Last();
    const float* First = RouteDistances.GetData();
    // The first point beyond D: on from the cursor while every point before it lies at or behind D.
    int32 I = Cursor;
    // A cursor that is unset, out of range or already past D falls back to a binary search. A
    // caller may therefore step backward; it merely loses the benefit of the cursor.
    if (I < 0 || I > Count || (I > 0 && First[I - 1] > D))
        I = int32(std::upper_bound(First, First + Count, D) - First);
    else
        while (I < Count && First[I] <= D) ++I;
    // Stored before the clamp, so it keeps its meaning of first point beyond D, which may equal
    // Count.
    Cursor = I;
    I = FMath::Clamp(I, 1, Count - 1);
    const float Span = RouteDistances[I] - RouteDistances[I - 1];
    const float T = Span > 1e-4f ? (D - RouteDistances[I - 1]) / Span : 0.f;
    return RoutePoints[I - 1] + (RoutePoints[I] - RoutePoints[I - 1]) * double(T);
}

FVector ATrafficCar::RouteDirectionAt(float D) const
{
    int32 Cursor = -1;
    return RouteDirectionAlong(D, Cursor);
}

FVector ATrafficCar::RouteDirectionAlong(float D, int32& Cursor) const
{
    // The direction is a 3 m chord around D, which smooths corners between route points. The rear
    // end is looked up first because the cursor runs forward.
    const FVector Behind = RoutePointAlong(D - 150.f, Cursor);
    const FVector Delta = TrafficFlat(RoutePointAlong(D + 150.f, Cursor) - Behind);
    // A chord of almost no length has no direction, so the actor's own heading stands in.
    return Delta.SizeSquared() > 1e-8 ? Delta.GetSafeNormal(1e-4) : GetActorForwardVector();
}

FVector ATrafficCar::RouteRightAt(float D) const
{
    const FVector Dir = RouteDirectionAt(D);
    return FVector(-Dir.Y, Dir.X, 0.0);
}

FVector ATrafficCar::RouteOffsetPointAt(float D, float S) const
{
    int32 Cursor = -1;
    return RouteOffsetPointAlong(D, S, Cursor);
}

FVector ATrafficCar::RouteOffsetPointAlong(float D, float S, int32& Cursor) const
{
    // Cars mostly drive without an offset, and this path spares them the direction lookup. With an
    // offset, RouteRightAt uses a cursor of its own and leaves the caller's where it is.
    if (FMath::Abs(S) <= 1e-8f) return RoutePointAlong(D, Cursor);
    return RoutePointAlong(D, Cursor) + RouteRightAt(D) * S;
}

// ---- Route building ----------------------------------------------------------------------------------------

void ATrafficCar::AppendRoutePoint(const FVector& P)
{
    if (RoutePoints.IsEmpty())
    {
        RoutePoints.Add(P);
        RouteDistances.Add(0.f);
        return;
    }
    const double Step = FVector::Dist(P, RoutePoints.Last());
    // Points closer than 10 cm are dropped, so distances rise strictly from entry to entry and no
    // segment is degenerate. This also removes the duplicates where a lane joins its connector.
    if (Step < 10.0) return;
    RouteDistances.Add(RouteDistances.Last() + float(Step));
    RoutePoints.Add(P);
}

bool ATrafficCar::StartRoute()
{
    FrontSamples.Reset();
    RoutePoints.Reset();
    RouteDistances.Reset();
    PlannedLanes.Reset();
    RouteDistanceCm = 0.f;
    URoadNetworkSubsystem* Roads = FindRoads();
    if (!Roads) return false;
    FRoadLaneRef Found;
    if (!Roads->FindNearestLane(GetActorLocation(), GetActorForwardVector(), Found, 100000.f)) return false;
    const int32 Count = Roads->Pieces[Found.PieceIndex].Points.Num();
    // Takes the rest of the piece from the nearest point on; what lies behind the car is not part
    // of the route.
    for (int32 I = FMath::Max(Found.PointIndex, 0); I < Count; ++I) AppendRoutePoint(Roads->GetLanePoint(Found.PieceIndex, Found.bForward, I));
    CurrentLane = Found;
    RoadNetworkStamp = Roads->BuildRevision;
    // Makes the next move a placement, which sets the car on the route even from some distance
    // away.
    bGroundInitialised = false;
    if (RoutePoints.Num() < 2) ExtendRoute();
    return RoutePoints.Num() >= 2;
}

void ATrafficCar::ExtendRoute()
{
    URoadNetworkSubsystem* Roads = FindRoads();
    if (!Roads || RoutePoints.IsEmpty()) return;
    // The direction in which the route ends. A route of a single point has none, so the car's
    // heading is used.
    const FVector D = RoutePoints.Num() < 2 ? GetActorForwardVector() : RoutePoints.Last() - RoutePoints[RoutePoints.Num() - 2];
    FRoadLaneRef Next;
    // Piece indices hold for one build of the network only, so the planned lanes may be used only
    // while the revision is unchanged.
    if (Roads->BuildRevision == RoadNetworkStamp)
    {
        if (PlannedLanes.IsEmpty())
            PlanRoute(*Roads, CurrentLane, RoutePoints.Last(), RouteMinDistanceCm, FMath::Max(RouteMaxDistanceCm, RouteMinDistanceCm),
                      RandomStream, PlannedLanes);
        // Planning can fail when no destination is drawn or reached. A single random lane then
        // keeps the car moving, and planning is tried again at the next extension.
        if (PlannedLanes.IsEmpty())
        {
            Next = PickNextLane(*Roads, CurrentLane, RandomStream);
        }
        else
        {
            Next = PlannedLanes[0];
            PlannedLanes.RemoveAt(0);
        }
    }
    else
    {
        // The network was rebuilt: carry on from the nearest lane point of the new one.
        RoadNetworkStamp = Roads->BuildRevision;
        PlannedLanes.Reset();
        FRoadLaneRef Found;
        if (!Roads->FindNearestLane(RoutePoints.Last(), D, Found, 3000.f))
        {
            // No lane within reach of the old route's end: the route is rebuilt from the car's
            // present place. StartRoute fills it itself, so nothing more is appended here.
            StartRoute();
            return;
        }
        Next = Found;
        // Starts one point further on, since the nearest point may lie at or behind the end of the
        // route.
        Next.PointIndex = Found.PointIndex + 1;
    }
    if (!Roads->Pieces.IsValidIndex(Next.PieceIndex)) return;

    const int32 Count = Roads->Pieces[Next.PieceIndex].Points.Num();
    TArray<FVector> Lane;
    for (int32 I = FMath::Max(Next.PointIndex, 0); I < Count; ++I) Lane.Add(Roads->GetLanePoint(Next.PieceIndex, Next.bForward, I));
    // The lane may have no points left, for example when the nearest point was its last.
    // CurrentLane still advances, so the next call looks beyond it.
    if (Lane.IsEmpty())
    {
        CurrentLane = Next;
        return;
    }
    const FVector StartDir = Lane.Num() > 1 ? Lane[1] - Lane[0] : D;
    TArray<FVector> Connector;
    // Bridges the gap between the route's last point and the new lane, using both directions so
    // that the turn is not a sharp corner.
    URoadNetworkSubsystem::BuildConnectorPoints(RoutePoints.Last(), D, Lane[0], StartDir, GetDefault<UTrafficSettings>()->SampleSpacingCm,
                                                Connector);
    for (const FVector& C : Connector) AppendRoutePoint(C);
    for (const FVector& L : Lane) AppendRoutePoint(L);
    CurrentLane = Next;
}

FRoadLaneRef ATrafficCar::PickNextLane(URoadNetworkSubsystem& Roads, const FRoadLaneRef& Lane, FRandomStream& Stream)
{
    // A piece index of -1 marks that there is no lane; ExtendRoute checks the index and adds
    // nothing.
    if (!Roads.Pieces.IsValidIndex(Lane.PieceIndex)) return FRoadLaneRef{-1, true, 0};
    TArray<FRoadLaneRef> Options;
    Roads.GetNextPieceOptions(Lane, Options);
    const bool bAnyLive = Options.ContainsByPredicate([&Roads](const FRoadLaneRef& O) {
        return Roads.Pieces.IsValidIndex(O.PieceIndex) && !Roads.Pieces[O.PieceIndex].bDeadEndBranch;
    });
    // Dead ends are removed only when another way exists. At a junction made up of dead ends they
    // stay available.
    if (bAnyLive)
        Options.RemoveAll([&Roads](const FRoadLaneRef& O) {
            return !Roads.Pieces.IsValidIndex(O.PieceIndex) || Roads.Pieces[O.PieceIndex].bDeadEndBranch;
        });
    // With nowhere to go on, the car turns around on the same piece.
    if (Options.IsEmpty()) return FRoadLaneRef{Lane.PieceIndex, !Lane.bForward, 0};
    const float R = Stream.GetFraction();
    FRoadLaneRef Picked = Options[FMath::Min(int32(R * Options.Num()), Options.Num() - 1)];
    Picked.PointIndex = 0;
    return Picked;
}

// Draws a distant destination piece and finds the cheapest way to it with Dijkstra's algorithm
// over pieces and travel directions. OutQueue receives the lanes after the current one in driving
// order, and ExtendRoute consumes them from the front. False means that the queue is empty.
bool ATrafficCar::PlanRoute(URoadNetworkSubsystem& Roads, const FRoadLaneRef& From, const FVector& FromPoint, float MinDistance,
                            float MaxDistance, FRandomStream& Stream, TArray<FRoadLaneRef>& OutQueue)
{
    OutQueue.Reset();
    const int32 PieceCount = Roads.Pieces.Num();
    if (!Roads.Pieces.IsValidIndex(From.PieceIndex) || PieceCount < 2) return false;

    const bool bAvoidDeadEnds = Roads.Pieces.ContainsByPredicate([](const FRoadPiece& P) { return !P.bDeadEndBranch; });
    int32 Destination = -1;
    const double Min2 = double(MinDistance) * MinDistance;
    const double Max2 = double(MaxDistance) * MaxDistance;
    for (int32 Draw = 0; Draw < 64 && Destination < 0; ++Draw)
    {
        const float R = Stream.GetFraction();
        const int32 Piece = FMath::Min(int32(R * PieceCount), PieceCount - 1);
        if (Piece == From.PieceIndex) continue;
        if (bAvoidDeadEnds && Roads.Pieces[Piece].bDeadEndBranch) continue;
        const TArray<FVector>& Points = Roads.Pieces[Piece].Points;
        if (Points.IsEmpty()) continue;
        const double Q = FVector::DistSquared2D(Points[Points.Num() / 2], FromPoint);
        // The first 48 draws must fall within the distance band, measured to the piece's middle
        // point. The remaining 16 take any eligible piece, so a small network still gets a
        // destination.
        if (Draw >= 48 || (Min2 <= Q && Q <= Max2)) Destination = Piece;
    }
    if (Destination < 0) return false;

    const int32 NodeCount = 2 * PieceCount;
    std::vector<float> Cost(size_t(NodeCount), TrafficLargeCost);
    std::vector<int32> Previous(size_t(NodeCount), -1);
    // Each piece has two nodes, one per direction: piece 3 is node 6 backward and node 7 forward.
    // Halving and the remainder undo this further down.
    auto NodeOf = [](int32 Piece, bool bForward) { return 2 * Piece + (bForward ? 1 : 0); };
    const int32 Start = NodeOf(From.PieceIndex, From.bForward);
    using FEntry = std::pair<float, int32>;
    // The greater comparison turns the queue around, so the cheapest entry comes out first.
    std::priority_queue<FEntry, std::vector<FEntry>, std::greater<FEntry>> Heap;
    Cost[size_t(Start)] = 0.f;
    Heap.push({0.f, Start});
    const bool bDriveOnLeft = GetDefault<UTrafficSettings>()->bDriveOnLeft;

    while (!Heap.empty())
    {
        // Plain copies, not a structured binding: the lambda below takes them.
        const float NodeCost = Heap.top().first;
        const int32 Node = Heap.top().second;
        Heap.pop();
        // Costs are lowered by pushing a new entry, not by changing the old one. An entry dearer
        // than the recorded cost is a leftover.
        if (NodeCost > Cost[size_t(Node)]) continue;
        const int32 Piece = Node / 2;
        const bool bForward = (Node % 2) == 1;
        if (Piece == Destination && Node != Start)
        {
            // Walks back from the destination to the start, which is left out because the car is
            // already on it. The size limit ends the walk if the links ever formed a ring.
            for (int32 At = Node; At != Start && At >= 0 && OutQueue.Num() <= 2 * PieceCount; At = Previous[size_t(At)])
                OutQueue.Add(FRoadLaneRef{At / 2, (At % 2) == 1, 0});
            std::reverse(OutQueue.GetData(), OutQueue.GetData() + OutQueue.Num());
            return !OutQueue.IsEmpty();
        }
        const FRoadPiece& P = Roads.Pieces[Piece];
        const int32 Last = P.Points.Num() - 1;
        const int32 EndNode = bForward ? P.EndNode : P.StartNode;
        // The exit direction is taken over up to three segments, so one uneven last segment does
        // not decide the turn.
        const FVector EndDir = TrafficTravelDirection(Roads, Piece, bForward, FMath::Max(Last - 3, 0), Last);

        struct FCandidate
        {
            int32 Piece;
            bool bForward;
            float C;
            FVector StartDir;
        };
        TArray<FCandidate> Candidates;
        if (Roads.Nodes.IsValidIndex(EndNode))
        {
            for (int32 Other : Roads.Nodes[EndNode].Pieces)
            {
                if (Other == Piece || !Roads.Pieces.IsValidIndex(Other)) continue;
                const FRoadPiece& O = Roads.Pieces[Other];
                for (bool bDir : {true, false})
                {
                    // Only a direction that begins at this node can be entered here; the other one
                    // would be driving against its end.
                    if ((bDir ? O.StartNode : O.EndNode) != EndNode) continue;
                    const FVector StartDir = TrafficTravelDirection(Roads, Other, bDir, 0, FMath::Min(2, O.Points.Num() - 1));
                    const float C = float(FVector::DotProduct(StartDir, EndDir));
                    // Refuses turns of more than 120 degrees. If a turn of up to about 107 degrees
                    // exists, the filter below drops the sharper ones as well.
                    if (C < -0.5f) continue;
                    Candidates.Add({Other, bDir, C, StartDir});
                }
            }
        }
        if (Candidates.ContainsByPredicate([](const FCandidate& C) { return C.C >= -0.3f; }))
            Candidates.RemoveAll([](const FCandidate& C) { return C.C < -0.3f; });

        auto Relax = [&](int32 ToPiece, bool bToForward, float Penalty) {
            const int32 To = NodeOf(ToPiece, bToForward);
            const float NewCost = NodeCost + Roads.Pieces[ToPiece].LengthCm + Penalty;
            if (NewCost < Cost[size_t(To)])
            {
                Cost[size_t(To)] = NewCost;
                Previous[size_t(To)] = Node;
                Heap.push({NewCost, To});
            }
        };
        if (Candidates.IsEmpty())
        {
            // No way on: turning around on the same piece is allowed at the price of 300 m of
            // road, so a route does so only when nothing cheaper leads there.
            Relax(Piece, !bForward, 30000.f);
            continue;
        }
        for (const FCandidate& C : Candidates)
        {
            // The cross product's sign tells right from left, positive being right. Its size
            // passes 0.5 at 30 degrees, and below that the way counts as straight on and costs
            // nothing extra.
            const double X = EndDir.X * C.StartDir.Y - EndDir.Y * C.StartDir.X;
            float Penalty = 0.f;
            // The turn across oncoming traffic costs 15 m and the near one 4 m. When driving on
            // the left the right turn is the dear one, and when driving on the right it is the
            // left turn.
            if (FMath::Abs(X) > 0.5) Penalty = ((X > 0.0) == bDriveOnLeft) ? 1500.f : 400.f;
            Relax(C.Piece, C.bForward, Penalty);
        }
    }
    // The destination cannot be reached. The queue is still empty and the caller picks a random
    // lane.
    return false;
}

void ATrafficCar::TrimRoute()
{
    // Trimming waits until 30 m have been driven, so the arrays are not shifted on each tick.
    if (RouteDistanceCm < 3000.f) return;
    const float Keep = RouteDistanceCm - 1000.f;
    int32 K = 0;
    while (K < RouteDistances.Num() && RouteDistances[K] < Keep) ++K;
    // The point just before the kept stretch stays, so that D = Keep still lies within a segment.
    // At least three points remain.
    if (K < 2 || K - 1 >= RoutePoints.Num() - 2) return;
    RoutePoints.RemoveAt(0, K - 1);
    RouteDistances.RemoveAt(0, K - 1);
    // Distances must start at zero again, and the car's own distance drops by the same amount, so
    // it stays in place. At 3200 with points 300 cm apart, seven points go, the base is 2100 and
    // the car is at 1100.
    const float Base = RouteDistances[0];
    for (float& Distance : RouteDistances) Distance -= Base;
    RouteDistanceCm -= Base;
}

// ---- Obstacles --------------------------------------------------------------------------------------------

void ATrafficCar::GatherObstacles()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        Obstacles.Reset();
        return;
    }
    const double Now = World->GetTimeSeconds();
    // The list of actors is rebuilt five times a second near players and less often far away.
    // RefreshObstacles still follows their movement on each call.
    if (Now >= NextGatherTime)
    {
        NextGatherTime = Now + (bFarFromEveryone ? FarGatherIntervalSeconds : 0.2);
        // The last gather's records, for the boxes of what has not moved since.
        static TArray<FCarObstacle> Previous;
        Previous.Reset();
        Previous.Append(Obstacles);
        Obstacles.Reset();
        const FVector Here = GetRootComponent() ? GetRootComponent()->GetComponentLocation() : GetActorLocation();
        FCollisionObjectQueryParams Types;
        Types.AddObjectTypesToQuery(ECC_WorldDynamic);
        Types.AddObjectTypesToQuery(ECC_Pawn);
        Types.AddObjectTypesToQuery(ECC_PhysicsBody);
        Types.AddObjectTypesToQuery(ECC_Vehicle);
        static FCollisionQueryParams Kept(FName("TrafficCarGather"), false);
        const FCollisionQueryParams& Params = TrafficQuery(Kept, this);
        // Every car gathers into the same storage (the game thread's, one gather at a time), so a gather
        // allocates nothing once the storage has grown; the actors seen are few, a list does.
        static TArray<FOverlapResult> Overlaps;
        static TArray<const AActor*> Seen;
        Overlaps.Reset();
        Seen.Reset();
        World->OverlapMultiByObjectType(Overlaps, Here, FQuat::Identity, Types,
                                        FCollisionShape::MakeSphere(LookAheadCm + BodyHalfLengthCm + 1500.f), Params);
        for (const FOverlapResult& Overlap : Overlaps)
        {
            AActor* Actor = Overlap.GetActor();
            // An actor with several bodies turns up once for each of them; only the first is
            // taken.
            if (!Actor || Actor == this || Seen.Contains(Actor)) continue;
            Seen.Add(Actor);
            FCarObstacle Record;
            Record.ObstacleActor = Actor;
            // Recorded before the test for a primitive root, which a traffic car would fail: its
            // root is a plain scene component.
            if (Actor->IsA<ATrafficCar>())
            {
                Record.bIsTrafficCar = true;
                Obstacles.Add(Record);
                continue;
            }
            const UPrimitiveComponent* RootPrimitive = Cast<UPrimitiveComponent>(Actor->GetRootComponent());
            if (!RootPrimitive || Actor->IsA<AWasteLitter>()) continue;
            const bool bPawn = Actor->IsA<APawn>();
            // Of the remaining actors only pawns, simulating bodies and collectible items count.
            // Other movable scenery does not slow the car.
            if (!bPawn && !RootPrimitive->IsSimulatingPhysics() && !Actor->IsA<ACollectibleItem>()) continue;
            Record.bIsRoadItem = !bPawn;
            Obstacles.Add(Record);
        }
        for (FCarObstacle& Record : Obstacles)
        {
            // A record that was measured before hands its box to the new one, so RefreshObstacles
            // can skip whatever has not moved across a rebuild of the list.
            const FCarObstacle* Before =
                Previous.FindByPredicate([&Record](const FCarObstacle& Old) { return Old.BoxComponent && Old.ObstacleActor == Record.ObstacleActor; });
            if (!Before) continue;
            Record.BoxComponent = Before->BoxComponent;
            Record.BoxComponentAt = Before->BoxComponentAt;
            Record.BoxRootAt = Before->BoxRootAt;
            Record.BoxLocalBounds = Before->BoxLocalBounds;
            Record.bBoxExtentKnown = Before->bBoxExtentKnown;
            Record.BoxExtentAt = Before->BoxExtentAt;
            Record.BoxFrame = Before->BoxFrame;
            Record.LocalBox = Before->LocalBox;
        }
        if (URoadNetworkSubsystem* Roads = FindRoads())
        {
            const double Reach = double(LookAheadCm + BodyHalfLengthCm + 4500.f);
            for (const TWeakObjectPtr<AActor>& Entry : Roads->GetRoadBlockers())
            {
                AActor* Blocker = Entry.Get();
                // A hidden blocker or one without collision is open to traffic and is not
                // recorded.
                if (!Blocker || Seen.Contains(Blocker) || Blocker->IsHidden() || !Blocker->GetActorEnableCollision()) continue;
                if (FVector::DistSquared2D(Blocker->GetActorLocation(), Here) > Reach * Reach) continue;
                FCarObstacle Record;
                Record.ObstacleActor = Blocker;
                Record.bIsRoadItem = true;
                Record.bFromRoadBlockers = true;
                Obstacles.Add(Record);
            }
        }
    }
    RefreshObstacles();
}

void ATrafficCar::SampleFront(TArray<FVector>& Out) const
{
    Out.Reset();
    if (RoutePoints.Num() < 2) return;
    int32 Cursor = -1;
    for (float T = 0.f; T <= LookAheadCm; T += 100.f) Out.Add(RoutePointAlong(RouteDistanceCm + BodyHalfLengthCm + T, Cursor));
}

void ATrafficCar::RefreshObstacles()
{
    // Runs backward so that removing an entry does not skip the one after it.
    for (int32 I = Obstacles.Num() - 1; I >= 0; --I)
    {
        FCarObstacle& Record = Obstacles[I];
        AActor* Actor = Record.ObstacleActor.Get();
        if (!Actor || Actor->IsActorBeingDestroyed())
        {
            Obstacles.RemoveAt(I);
            continue;
        }
        if (Record.bFromRoadBlockers)
        {
            const USceneComponent* BlockerRoot = Actor->GetRootComponent();
            const FTransform Now = BlockerRoot ? BlockerRoot->GetComponentTransform() : FTransform::Identity;
            const double Time = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
            // Measuring a whole actor is costly, so a blocker that has not moved keeps its box for
            // a second. Being hidden ends this at once, so that a cleared closure lets traffic
            // through.
            if (Record.MeasuredTime >= 0.0 && Time - Record.MeasuredTime < 1.0 && !Actor->IsHidden() &&
                Now.Equals(Record.MeasuredAt, 1e-4))
                continue;
            Record.MeasuredAt = Now;
            Record.MeasuredTime = Time;
            FBox Box = Actor->GetComponentsBoundingBox(false, false);
            if (!Box.IsValid)
            {
                // The lift bridge's proxy: one box without collision, measured by its own bounds.
                if (const UBoxComponent* Proxy = Actor->FindComponentByClass<UBoxComponent>()) Box = Proxy->GetComponentBounds();
            }
            if (!Box.IsValid || Actor->IsHidden())
            {
                Obstacles.RemoveAt(I);
                continue;
            }
            const FVector Centre = Box.GetCenter();
            // A blocker's box is aligned to the world axes, so its frame is a pure shift to the
            // centre. A long blocker standing diagonally therefore covers more road than its
            // shape.
            Record.BoxFrame = FTransform(FQuat::Identity, Centre);
            Record.LocalBox = FBox(Box.Min - Centre, Box.Max - Centre);
            continue;
        }
        const UPrimitiveComponent* Component = nullptr;
        if (ATrafficCar* Car = Cast<ATrafficCar>(Actor))
        {
            // A car is measured by its collision box, as its root has no extent.
            Component = Car->CollisionBox;
            Record.ObstacleCar = Car;
        }
        else
        {
            Component = Cast<UPrimitiveComponent>(Actor->GetRootComponent());
        }
        // A plain box's bounds follow from its extent alone: the record's are kept while its box keeps its extent.
        const UBoxComponent* PlainBox =
            Component && Component->GetClass() == UBoxComponent::StaticClass() ? static_cast<const UBoxComponent*>(Component) : nullptr;
        FBox Local;
        // The comparison is bit for bit, so even the slightest change of extent causes a new
        // measurement.
        const bool bKeptBounds = PlainBox && Record.bBoxExtentKnown && Record.BoxComponent == PlainBox &&
                                 std::memcmp(&PlainBox->BoxExtent, &Record.BoxExtentAt, sizeof(FVector)) == 0;
        if (bKeptBounds) Local = Record.BoxLocalBounds;
        if (!Component || (!bKeptBounds && !Component->GetLocalBounds(Local)) || !Local.IsValid)
        {
            Obstacles.RemoveAt(I);
            continue;
        }
        // Below, the record takes this component and these bounds (or has them already).
        Record.bBoxExtentKnown = PlainBox != nullptr;
        if (PlainBox) Record.BoxExtentAt = PlainBox->BoxExtent;
        const USceneComponent* RootComponent = Actor->GetRootComponent();
        const FTransform& Full = Component->GetComponentTransform();
        const FTransform& RootAt = RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
        // Exact equality on purpose: a tolerance would let a slowly creeping object keep an
        // outdated box.
        auto Same = [](const FTransform& A, const FTransform& B) {
            return A.GetLocation() == B.GetLocation() && A.GetRotation() == B.GetRotation() && A.GetScale3D() == B.GetScale3D();
        };
        if (Record.BoxComponent == Component && Record.BoxLocalBounds == Local && Same(Record.BoxComponentAt, Full) &&
            Same(Record.BoxRootAt, RootAt))
            continue;
        Record.BoxComponent = Component;
        Record.BoxComponentAt = Full;
        Record.BoxRootAt = RootAt;
        Record.BoxLocalBounds = Local;
        const double Yaw = RootComponent ? RootComponent->GetComponentRotation().Yaw : 0.0;
        // The frame turns with the actor's yaw alone, so its vertical axis stays upright. Pitch
        // and roll are absorbed by the larger box around the eight corners.
        Record.BoxFrame = FTransform(FRotator(0.0, Yaw, 0.0), Component->GetComponentLocation());
        FBox InFrame(ForceInit);
        for (int32 Corner = 0; Corner < 8; ++Corner)
        {
            // The three bits of Corner choose between Min and Max per axis: 5 is binary 101 and
            // takes Max.X, Min.Y and Max.Z.
            const FVector C((Corner & 1) ? Local.Max.X : Local.Min.X, (Corner & 2) ? Local.Max.Y : Local.Min.Y,
                            (Corner & 4) ? Local.Max.Z : Local.Min.Z);
            InFrame += Record.BoxFrame.InverseTransformPositionNoScale(Full.TransformPosition(C));
        }
        Record.LocalBox = InFrame;
    }
}

bool ATrafficCar::ObstacleContains(const FCarObstacle& Record, const FVector& Point) const
{
    if (!Record.LocalBox.IsValid) return false;
    const FVector L = Record.BoxFrame.InverseTransformPosition(Point);
    const FBox& B = Record.LocalBox;
    // The box is widened by this car's half width, so the car can be tested as a single point. A
    // box reaching 50 cm sideways with a half width of 110 counts out to 160. The height limits
    // keep traffic on a bridge apart from the road below.
    const double W = BodyHalfWidthCm;
    return L.X >= B.Min.X - W && L.X <= B.Max.X + W && L.Y >= B.Min.Y - W && L.Y <= B.Max.Y + W && L.Z > B.Min.Z - 400.0 &&
           L.Z < B.Max.Z + 300.0;
}

// Returns how far the car must slow down and for whom. The first pass looks for the nearest thing
// in its own path, the second for cars whose paths cross it. Without obstacles the default result
// leaves the speed alone. Nothing of the car's own driving state changes here.
FTrafficPathResult ATrafficCar::EvaluateObstacles()
{
    FTrafficPathResult Result;
    if (Obstacles.IsEmpty()) return Result;
    // The distance over which the car slows to a stop. With a look-ahead of 1500 and a stop gap of
    // 300 it is 1200, so a standing thing 900 cm ahead gives a factor of 0.5. The floor of 1
    // avoids a division by zero.
    const float E = FMath::Max(LookAheadCm - StopGapCm, 1.f);
    const bool bIgnoring = IgnoreObstacleSeconds > 0.f;

    // The path scan: the first box a probe ahead of the front falls into. The probes are laid once, and a
    // record whose widened box lies clear of all of them is passed over. The lists are kept from one
    // car's look to the next (nothing in here looks again).
    static TArray<FVector> Probes;
    static TArray<float> Gaps;
    static TArray<const FCarObstacle*> Near;
    Probes.Reset();
    Gaps.Reset();
    Near.Reset();
    // Whether a record's widened box reaches into the horizontal box Min..Max (only X and Y are compared).
    auto Reaches = [this](const FCarObstacle& Record, const FVector& Min, const FVector& Max) {
        // Treats the box as a circle around its centre, larger than the box itself, so this quick
        // test may let through too much but leaves out nothing that a probe could touch.
        const double Reach = Record.LocalBox.GetExtent().Size() + BodyHalfWidthCm + 400.0;
        const FVector Centre = Record.BoxFrame.TransformPosition(Record.LocalBox.GetCenter());
        return !(Centre.X + Reach < Min.X || Centre.X - Reach > Max.X || Centre.Y + Reach < Min.Y || Centre.Y - Reach > Max.Y);
    };
    // Where the probes can lie: on the route points around the first and the last probe's distance, at most
    // the target offset (and a centimetre for the rounding) to either side. What reaches nowhere near that
    // cannot be near a probe, and with nothing near them the probes are not laid.
    FVector MayMin(-3.4e38, -3.4e38, 0.0);
    FVector MayMax(3.4e38, 3.4e38, 0.0);
    if (const int32 Count = RoutePoints.Num(); Count >= 2 && RouteDistances.Num() == Count)
    {
        const float* Distances = RouteDistances.GetData();
        const float Front = RouteDistanceCm + BodyHalfLengthCm;
        const int32 Lo = FMath::Max(int32(std::upper_bound(Distances, Distances + Count, Front + -BodyHalfLengthCm / 2.f) - Distances) - 2, 0);
        const int32 Hi = FMath::Min(int32(std::upper_bound(Distances, Distances + Count, Front + LookAheadCm) - Distances) + 1, Count - 1);
        FVector Min(3.4e38, 3.4e38, 0.0);
        FVector Max(-3.4e38, -3.4e38, 0.0);
        // With a non-finite offset or point the limits stay practically boundless, so nothing is
        // passed over on the strength of bad numbers.
        bool bFinite = FMath::IsFinite(TargetLateralOffsetCm);
        for (int32 I = Lo; I <= Hi && bFinite; ++I)
        {
            const FVector& Point = RoutePoints[I];
            bFinite = FMath::IsFinite(Point.X) && FMath::IsFinite(Point.Y);
            Min.X = FMath::Min(Min.X, Point.X);
            Min.Y = FMath::Min(Min.Y, Point.Y);
            Max.X = FMath::Max(Max.X, Point.X);
            Max.Y = FMath::Max(Max.Y, Point.Y);
        }
        const double Side = FMath::Abs(double(TargetLateralOffsetCm)) + 1.0;
        if (bFinite)
        {
            MayMin = FVector(Min.X - Side, Min.Y - Side, 0.0);
            MayMax = FVector(Max.X + Side, Max.Y + Side, 0.0);
        }
    }
    for (const FCarObstacle& Record : Obstacles)
    {
        const AActor* Actor = Record.ObstacleActor.Get();
        if (!Actor || !Record.LocalBox.IsValid) continue;
        if (Record.bIsTrafficCar && GhostCarsSeconds > 0.f) continue;
        if (bIgnoring && Actor == IgnoredObstacle.Get()) continue;
        // The thing being overtaken is left out, or the car would brake for it again halfway past.
        // SweepBlocked makes the same exceptions as the three tests here.
        if (bOvertaking && Actor == OvertakenActor.Get()) continue;
        if (Reaches(Record, MayMin, MayMax)) Near.Add(&Record);
    }
    if (!Near.IsEmpty())
    {
        // The probes' horizontal extent.
        FVector ProbeMin(3.4e38, 3.4e38, 0.0);
        FVector ProbeMax(-3.4e38, -3.4e38, 0.0);
        int32 Cursor = -1;
        // The probes start half a front length behind the bumper, so something already beside the
        // bonnet is found too. They follow the target offset, so a car pulling out looks along the
        // line it is heading for.
        for (float G = -BodyHalfLengthCm / 2.f; G <= LookAheadCm; G += 100.f)
        {
            const FVector& Probe =
                Probes.Add_GetRef(RouteOffsetPointAlong(RouteDistanceCm + BodyHalfLengthCm + G, TargetLateralOffsetCm, Cursor));
            Gaps.Add(G);
            ProbeMin.X = FMath::Min(ProbeMin.X, Probe.X);
            ProbeMin.Y = FMath::Min(ProbeMin.Y, Probe.Y);
            ProbeMax.X = FMath::Max(ProbeMax.X, Probe.X);
            ProbeMax.Y = FMath::Max(ProbeMax.Y, Probe.Y);
        }
        Near.RemoveAll([&](const FCarObstacle* Record) { return !Reaches(*Record, ProbeMin, ProbeMax); });
    }
    // The probes go outward and the first hit ends the scan, so the nearest obstacle sets the
    // speed.
    for (int32 P = 0; P < Probes.Num() && !Result.bInPath && !Near.IsEmpty(); ++P)
    {
        for (const FCarObstacle* Record : Near)
        {
            if (!ObstacleContains(*Record, Probes[P])) continue;
            AActor* Actor = Record->ObstacleActor.Get();
            Result.bInPath = true;
            Result.InPathActor = Actor;
            const ATrafficCar* Car = Record->ObstacleCar.Get();
            // A car's velocity is built from its own speed value, since it is moved by setting its
            // transform.
            const FVector Velocity = Car ? Car->GetActorForwardVector() * double(Car->SpeedCmS) : Actor->GetVelocity();
            const float T = FMath::Max(Gaps[P], 0.f);
            // The speed along this car's route at the obstacle. Oncoming and crossing things come
            // out negative or small and are treated as standing.
            const float V = float(FVector::DotProduct(Velocity, RouteDirectionAt(RouteDistanceCm + BodyHalfLengthCm + T)));
            // A moving leader is followed at a gap that grows with its speed. With a stop gap of
            // 300, a time gap of 1.5, V = 800 and a gain of 0.5, the wanted gap is 1500; at 1200
            // the cap is 800 - 150 = 650 cm/s.
            if (V >= FollowMinLeaderSpeed)
                Result.FollowCap = T <= StopGapCm ? 0.f : FMath::Max((T - (StopGapCm + V * FollowTimeGapSeconds)) * FollowGapGain + V, 0.f);
            else
                Result.PathFactor = FMath::Clamp((T - StopGapCm) / E, 0.f, 1.f);
            break;
        }
    }

    // Giving way where another car's path crosses this one's.
    if (GiveWayIgnoreSeconds > 0.f || GhostCarsSeconds > 0.f || LookAheadCm < 0.f) return Result;
    // The car's own samples as its last tick left them, unless the route has changed since.
    static TArray<FVector> Own;
    Own.Reset();
    if (FrontSamples.IsEmpty() || RoutePoints.Num() < 2) SampleFront(Own);
    const TArray<FVector>& Mine = Own.IsEmpty() ? FrontSamples : Own;
    // The horizontal extents of the samples: two cars whose extents lie further apart than the crossing
    // reach cannot cross (a centimetre more, for the rounding of the squares).
    auto Extent = [](const TArray<FVector>& Samples, FVector& OutMin, FVector& OutMax) {
        OutMin = FVector(3.4e38, 3.4e38, 0.0);
        OutMax = FVector(-3.4e38, -3.4e38, 0.0);
        for (const FVector& S : Samples)
        {
            OutMin.X = FMath::Min(OutMin.X, S.X);
            OutMin.Y = FMath::Min(OutMin.Y, S.Y);
            OutMax.X = FMath::Max(OutMax.X, S.X);
            OutMax.Y = FMath::Max(OutMax.Y, S.Y);
        }
    };
    FVector MineMin, MineMax;
    Extent(Mine, MineMin, MineMax);
    for (const FCarObstacle& Record : Obstacles)
    {
        ATrafficCar* Other = Record.ObstacleCar.Get();
        if (!Other || Other->RoutePoints.Num() < 2) continue;
        // Two paths cross where samples come closer than both half widths and 50 cm. The 3 m
        // height limit below keeps a bridge and the road under it from counting as a crossing.
        const double R = double(BodyHalfWidthCm + Other->BodyHalfWidthCm + 50.f);
        const double R2 = R * R;
        // Its samples as its last tick left them (its route and place change only in its own tick).
        if (Other->FrontSamples.IsEmpty()) Other->SampleFront(Other->FrontSamples);
        const TArray<FVector>& Theirs = Other->FrontSamples;
        FVector TheirMin, TheirMax;
        Extent(Theirs, TheirMin, TheirMax);
        const double Apart = R + 1.0;
        if (TheirMin.X > MineMax.X + Apart || TheirMax.X < MineMin.X - Apart || TheirMin.Y > MineMax.Y + Apart ||
            TheirMax.Y < MineMin.Y - Apart)
            continue;
        int32 Ti = -1;
        int32 Ui = -1;
        // The search stops at this car's first sample that meets the other path, the place where
        // it would have to wait.
        for (int32 I = 0; I < Mine.Num() && Ti < 0; ++I)
            for (int32 J = 0; J < Theirs.Num(); ++J)
                if (FVector::DistSquared2D(Mine[I], Theirs[J]) <= R2 && FMath::Abs(Mine[I].Z - Theirs[J].Z) <= 300.0)
                {
                    Ti = I;
                    Ui = J;
                    break;
                }
        if (Ti < 0) continue;
        const float T = 100.f * Ti;
        const float U = 100.f * Ui;
        const FVector MyDir = RouteDirectionAt(RouteDistanceCm + BodyHalfLengthCm + T);
        const FVector TheirDir = Other->RouteDirectionAt(Other->RouteDistanceCm + Other->BodyHalfLengthCm + U);
        // Paths within about 45 degrees of each other run together and do not cross; the path scan
        // already handles following.
        if (FVector::DotProduct(MyDir, TheirDir) > 0.7) continue;
        // Arrival times at the crossing. Speeds count as at least 50 cm/s, so a standing car still
        // has a finite time and may go first.
        const float Mine = T / FMath::Max(SpeedCmS, 50.f);
        const float Their = U / FMath::Max(Other->SpeedCmS, 50.f);
        // The car that arrives later yields. Within a quarter of a second the object index
        // decides, which both cars read the same way, so a near tie does not stop the two of them.
        const bool bYield = Mine > Their + 0.25f || (FMath::Abs(Mine - Their) <= 0.25f && Other->GetObjectIndex() < GetObjectIndex());
        if (!bYield) continue;
        // Stops short of the other car's side with 150 cm to spare. A crossing at 900 and a half
        // width of 110 leave 640, which over a slowing distance of 1200 is a factor of about 0.53.
        const float L = T - Other->BodyHalfWidthCm - 150.f;
        const float Factor = FMath::Clamp(L / E, 0.f, 1.f);
        // The strongest reason to slow wins. A crossing that matters less than the obstacle ahead
        // is not reported as giving way, so its wait timer does not run.
        if (Factor < Result.PathFactor)
        {
            Result.PathFactor = Factor;
            Result.bGivingWay = true;
            Result.GiveWayCar = Other;
        }
    }
    return Result;
}

// ---- Overtaking ---------------------------------------------------------------------------------------------

float ATrafficCar::GetPassingOffset() const
{
    const UTrafficSettings* Settings = GetDefault<UTrafficSettings>();
    // Twice the lane offset leads to the middle of the oncoming lane. On a dual piece the
    // neighbouring lane lies one lane width over. Positive is to the right, which is where a car
    // driving on the left passes.
    float C = 2.f * Settings->LaneOffsetCm;
    if (URoadNetworkSubsystem* Roads = FindRoads();
        Roads && Roads->Pieces.IsValidIndex(CurrentLane.PieceIndex) && Roads->Pieces[CurrentLane.PieceIndex].bDual)
        C = Settings->DualLaneWidthCm;
    return Settings->bDriveOnLeft ? C : -C;
}

// Tells whether the body fits at sideways offset S from A to B, both measured along the route from
// the car's origin. The gathered records are tested first because that is cheap; the overlap boxes
// then find things that were not recorded, such as walls and parked scenery.
bool ATrafficCar::IsLaneClear(float S, float A, float B, const AActor* Ignored) const
{
    int32 Cursor = -1;
    for (float D = A; D <= B; D += 100.f)
    {
        const FVector Probe = RouteOffsetPointAlong(RouteDistanceCm + D, S, Cursor);
        for (const FCarObstacle& Record : Obstacles)
        {
            const AActor* Actor = Record.ObstacleActor.Get();
            if (!Actor || Actor == Ignored || Actor == this) continue;
            if (ObstacleContains(Record, Probe)) return false;
        }
    }
    const UWorld* World = GetWorld();
    if (!World || !CollisionBox) return true;
    const FVector Scale = CollisionBox->GetComponentScale().GetAbs();
    const FVector Half = CollisionBox->GetUnscaledBoxExtent();
    // The half height loses 25 cm and the centre rises by 25, so the top stays where it was and
    // the underside rises 50 cm. Kerbs and slopes do not make a lane look blocked.
    const FCollisionShape Shape =
        FCollisionShape::MakeBox(FVector(Half.X * Scale.X, Half.Y * Scale.Y, FMath::Max(Half.Z * Scale.Z - 25.0, 20.0)));
    static FCollisionQueryParams Kept(FName("TrafficCarLaneClear"), false);
    const FCollisionQueryParams& Params = TrafficQuery(Kept, this, Ignored);
    const FCollisionResponseParams Responses(CollisionBox->GetCollisionResponseToChannels());
    static TArray<FOverlapResult> Overlaps;
    // The boxes stand 3 m apart, turned with the route at each place, so a bend is tested along
    // its curve.
    for (float D = A; D <= B; D += 300.f)
    {
        const FQuat Rotation = RouteDirectionAt(RouteDistanceCm + D).Rotation().Quaternion();
        const FVector Position = RouteOffsetPointAt(RouteDistanceCm + D, S) + Rotation.RotateVector(CollisionBox->GetRelativeLocation()) +
                                 FVector(0.0, 0.0, 25.0);
        Overlaps.Reset();
        World->OverlapMultiByChannel(Overlaps, Position, Rotation, CollisionBox->GetCollisionObjectType(), Shape, Params, Responses);
        for (const FOverlapResult& Overlap : Overlaps)
        {
            const AActor* Actor = Overlap.GetActor();
            if (Overlap.bBlockingHit && Actor && !Actor->IsA<AWasteLitter>()) return false;
        }
    }
    return true;
}

// Looks for an offset at which the car can pass the record and how far it must drive there. A
// standing item is first tried with the smallest shift that clears it; after that, or for anything
// else, the full passing offset is tried. The results are written only when true is returned.
bool ATrafficCar::TryStartOvertake(const FCarObstacle& Record, float C, bool bStandingItem, float& OutLateral, float& OutPassDistance)
{
    float Found = -1.f;
    bool bAny = false;
    int32 Cursor = -1;
    for (float G = -BodyHalfLengthCm / 2.f; G <= LookAheadCm; G += 100.f)
        if (ObstacleContains(Record, RouteOffsetPointAlong(RouteDistanceCm + BodyHalfLengthCm + G, TargetLateralOffsetCm, Cursor)))
        {
            Found = G;
            bAny = true;
            break;
        }
    // The record may be in the list without lying in the path any more; there is then nothing to
    // overtake.
    if (!bAny) return false;
    const float E = FMath::Max(Found, 0.f);
    const FVector Size = Record.LocalBox.IsValid ? Record.LocalBox.GetSize() : FVector::ZeroVector;
    // From the obstacle's gap to beyond its longer side, with the car's own front and rear and a
    // margin. A size of 100, a gap of 500, a front of 220, a margin of 200 and a rear of 200 make
    // 1220 cm.
    const float PassDistance = float(FMath::Max(Size.Y, Size.X)) + E + BodyHalfLengthCm + OvertakePassMarginCm + BodyRearCm;
    AActor* RecordActor = Record.ObstacleActor.Get();

    if (bStandingItem)
    {
        const float Full = FMath::Abs(C);
        // Up to this shift the car is taken to stay out of the oncoming lane. A full offset of 350
        // and a half width of 110 give 130; a larger shift must also find OvertakeOncomingClearCm
        // of free road beyond the pass.
        const float G2 = Full - 2.f * BodyHalfWidthCm;
        const float Sigma = C < 0.f ? -1.f : 1.f;
        float T = FMath::Abs(TargetLateralOffsetCm) + 50.f;
        // Widens the shift by 50 cm at a time until the line clears every recorded road item, not
        // just the one in front, so that a row of cones is passed in one go.
        while (T < Full)
        {
            bool bHit = false;
            const float Reach = FMath::Max(LookAheadCm + BodyHalfLengthCm, PassDistance);
            int32 Along = -1;
            for (float U = -BodyRearCm; U <= Reach && !bHit; U += 100.f)
            {
                const FVector Probe = RouteOffsetPointAlong(RouteDistanceCm + U, Sigma * T, Along);
                for (const FCarObstacle& Other : Obstacles)
                {
                    const AActor* Actor = Other.ObstacleActor.Get();
                    if (Other.bIsRoadItem && Actor && Actor != this && ObstacleContains(Other, Probe))
                    {
                        bHit = true;
                        break;
                    }
                }
            }
            if (bHit)
            {
                T += 50.f;
                continue;
            }
            const float V = Sigma * FMath::Min(T + RoadItemSideGapCm, Full);
            const float W = FMath::Abs(V) > G2 ? OvertakeOncomingClearCm : 0.f;
            if (IsLaneClear(V, -BodyRearCm, W + PassDistance, RecordActor))
            {
                OutLateral = V;
                OutPassDistance = PassDistance;
                return true;
            }
            // Only the first clear line is checked against the rest of the world. If it is not
            // free, the full offset below is the remaining choice.
            break;
        }
    }
    // The car is already at the full offset, so there is no further line to move to.
    if (FMath::Abs(TargetLateralOffsetCm - C) <= 1e-8f) return false;
    if (IsLaneClear(C, -BodyRearCm, PassDistance + OvertakeOncomingClearCm, RecordActor))
    {
        OutLateral = C;
        OutPassDistance = PassDistance;
        return true;
    }
    return false;
}

bool ATrafficCar::CanKeepPassing(AActor* InPathActor, bool bWaiting) const
{
    if (InPathActor && bWaiting) return false;
    // Checks from the bumper over what is left of the pass, no further than the car looks and no
    // less than its stop gap.
    return IsLaneClear(TargetLateralOffsetCm, BodyHalfLengthCm,
                       BodyHalfLengthCm + FMath::Max(FMath::Min(OvertakeRemainingCm, LookAheadCm), StopGapCm), OvertakenActor.Get());
}

bool ATrafficCar::ExtendOvertakePastItem(AActor* InPathActor, float C)
{
    if (!InPathActor) return false;
    const FCarObstacle* Record = Obstacles.FindByPredicate([InPathActor](const FCarObstacle& R) { return R.ObstacleActor.Get() == InPathActor; });
    if (!Record || !Record->bIsRoadItem || InPathActor->GetVelocity().Size() >= FollowMinLeaderSpeed) return false;
    float Lateral = 0.f;
    float Pass = 0.f;
    if (!TryStartOvertake(*Record, C, true, Lateral, Pass)) return false;
    // The shift grows and the remaining distance is not shortened, so the first obstacle is still
    // fully passed. OvertakenActor keeps naming that first one.
    TargetLateralOffsetCm = Lateral;
    OvertakeRemainingCm = FMath::Max(Pass, OvertakeRemainingCm);
    return true;
}

// Runs the pass as a small state machine: in lane, pulled out, held, and returning. Only target
// offset, remaining distance and hold time are set here; Tick turns them into movement, so this
// must run after EvaluateObstacles and before the speed is settled.
void ATrafficCar::UpdateOvertake(float DeltaSeconds, AActor* InPathActor, bool bWaiting)
{
    const UWorld* World = GetWorld();
    const double Now = World ? World->GetTimeSeconds() : 0.0;
    const float C = GetPassingOffset();
    if (!bOvertaking)
    {
        const FCarObstacle* Record =
            InPathActor ? Obstacles.FindByPredicate([InPathActor](const FCarObstacle& R) { return R.ObstacleActor.Get() == InPathActor; }) : nullptr;
        const bool bStanding = Record && Record->bIsRoadItem && InPathActor->GetVelocity().Size() < FollowMinLeaderSpeed;
        bool bGrew = false;
        // The wait timer does not run behind another traffic car. Such cars are followed or waited
        // for, not overtaken.
        if (InPathActor && bWaiting && SpeedCmS < 20.f && !InPathActor->IsA<ATrafficCar>())
        {
            OvertakeWaitTimer += DeltaSeconds;
            bGrew = true;
        }
        else
        {
            OvertakeWaitTimer = 0.f;
        }
        if (!Record || Now < NextOvertakeCheckTime) return;
        // A standing road item is tried straight away and then twice a second. A pawn or a moving
        // item must first have held the car up for OvertakeWaitSeconds, and is then tried once a
        // second.
        if (bStanding) NextOvertakeCheckTime = Now + 0.5;
        else if (bGrew && OvertakeWaitTimer >= OvertakeWaitSeconds) NextOvertakeCheckTime = Now + 1.0;
        else return;
        float Lateral = 0.f;
        float Pass = 0.f;
        if (TryStartOvertake(*Record, C, bStanding, Lateral, Pass))
        {
            bOvertaking = true;
            bReturningToLane = false;
            OvertakenActor = InPathActor;
            OvertakeRemainingCm = Pass;
            TargetLateralOffsetCm = Lateral;
        }
        return;
    }

    OvertakeRemainingCm -= DeltaSeconds * SpeedCmS;
    if (bReturningToLane)
    {
        // The manoeuvre ends within a centimetre of the lane. Setting the offset to exactly zero
        // matters to MoveAlongRoute, which uses the kept road heights only at zero.
        if (FMath::Abs(LateralOffsetCm) <= 1.f)
        {
            LateralOffsetCm = 0.f;
            bOvertaking = false;
            bReturningToLane = false;
            OvertakenActor.Reset();
            OvertakeWaitTimer = 0.f;
            OvertakeHoldSeconds = 0.f;
        }
        return;
    }
    const ATrafficCar* Oncoming = Cast<ATrafficCar>(InPathActor);
    // An oncoming car has stopped this one, with headings more than about 107 degrees apart. Going
    // back is then better than standing nose to nose.
    const bool bHeadOn = Oncoming && bWaiting && FVector::DotProduct(GetActorForwardVector(), Oncoming->GetActorForwardVector()) < -0.3;
    // The overtaken actor may have been destroyed during the pass, which ends it early.
    const bool bDone = OvertakeRemainingCm <= 0.f || !OvertakenActor.IsValid();
    // The own lane must be free from the tail to a stop gap beyond the bumper. If it is not, the
    // car stays out and asks again on the next tick.
    if ((bDone || bHeadOn) && IsLaneClear(0.f, -BodyRearCm, BodyHalfLengthCm + StopGapCm, nullptr))
    {
        bReturningToLane = true;
        TargetLateralOffsetCm = 0.f;
        OvertakeHoldSeconds = 0.f;
        return;
    }
    // ExtendOvertakePastItem changes the target offset when it succeeds. It is evaluated only if
    // the present line cannot be kept.
    auto Check = [&]() { return CanKeepPassing(InPathActor, bWaiting) || ExtendOvertakePastItem(InPathActor, C); };
    if (OvertakeHoldSeconds > 0.f)
    {
        OvertakeHoldSeconds -= DeltaSeconds;
        if (OvertakeHoldSeconds > 0.f) return;
        // When the hold runs out the way is tested again: clear, and the car drives on; blocked,
        // and it stands for another round.
        OvertakeHoldSeconds = Check() ? 0.f : OvertakeRecheckSeconds;
        NextOvertakeCheckTime = Now + OvertakeScanInterval;
        return;
    }
    if (bDone || Now < NextOvertakeCheckTime) return;
    NextOvertakeCheckTime = Now + OvertakeScanInterval;
    if (!Check()) OvertakeHoldSeconds = OvertakeRecheckSeconds;
}

float ATrafficCar::ApplyPullOutCaps(float Target) const
{
    // Until nine tenths of the shift are done the car keeps to a fraction of its cruise speed.
    if (FMath::Abs(LateralOffsetCm) < 0.9f * FMath::Abs(TargetLateralOffsetCm))
        Target = FMath::Min(Target, OvertakePullOutSpeedFraction * PersonalCruiseSpeedCmS);
    const float E = FMath::Abs(TargetLateralOffsetCm - LateralOffsetCm);
    if (E <= 5.f) return Target;
    const bool bIgnoring = IgnoreObstacleSeconds > 0.f;
    int32 Cursor = -1;
    for (float G = -BodyHalfLengthCm / 2.f; G <= LookAheadCm; G += 100.f)
    {
        // These probes follow the present offset and not the target, as the body is still on its
        // way across and could clip the item it is leaving behind.
        const FVector Probe = RouteOffsetPointAlong(RouteDistanceCm + BodyHalfLengthCm + G, LateralOffsetCm, Cursor);
        for (const FCarObstacle& Record : Obstacles)
        {
            const AActor* Actor = Record.ObstacleActor.Get();
            if (!Record.bIsRoadItem || !Actor || (bIgnoring && Actor == IgnoredObstacle.Get())) continue;
            if (!ObstacleContains(Record, Probe)) continue;
            const float D = FMath::Max(G, 0.f);
            // Lets the car reach the item no sooner than it has moved aside. With 400 cm to the
            // item, 200 still to shift and 150 cm/s sideways, the cap is 300 cm/s. It does not
            // fall below 60, so the car keeps creeping out.
            return FMath::Min(Target, FMath::Max(FMath::Min(FMath::Max(SpeedCmS, 60.f), OvertakeLateralSpeedCmS) * D / E, 60.f));
        }
    }
    return Target;
}

// ---- Blockage and recovery ------------------------------------------------------------------------------------

const FCarObstacle* ATrafficCar::FindRoadBlockerEntry() const
{
    const AActor* On = WaitingOn.Get();
    if (!On) return nullptr;
    // WaitingOn is set at the start of UpdateBlockage, so MoveAlongRoute, later in the same tick,
    // asks about the current obstacle.
    return Obstacles.FindByPredicate([On](const FCarObstacle& R) { return R.bFromRoadBlockers && R.ObstacleActor.Get() == On; });
}

// Counts how long the car has stood behind something and picks a way out by what it is: relocation
// for a road blocker, ignoring for a loose thing, ghosting for a ring of cars. A pawn gets none of
// these; the car waits for it.
void ATrafficCar::UpdateBlockage(float DeltaSeconds, AActor* InPathActor, ATrafficCar* GiveWayCar, bool bWaiting)
{
    WaitingOn = InPathActor;
    IgnoreObstacleSeconds = FMath::Max(IgnoreObstacleSeconds - DeltaSeconds, 0.f);
    if (GhostCarsSeconds > 0.f)
    {
        GhostCarsSeconds -= DeltaSeconds;
        if (GhostCarsSeconds <= 0.f)
        {
            GhostCarsSeconds = 0.f;
            // Blocking is restored together with the end of the timer. If one were changed without
            // the other, cars would keep passing through this one.
            if (CollisionBox) CollisionBox->SetCollisionResponseToChannel(ECC_Vehicle, ECR_Block);
        }
    }
    if (InPathActor && bWaiting && SpeedCmS < 20.f)
    {
        WaitSeconds += DeltaSeconds;
        if (GhostCarsSeconds <= 0.f)
        {
            ATrafficCar* Car = Cast<ATrafficCar>(InPathActor);
            const bool bBlocker = !Car && FindRoadBlockerEntry();
            if (bBlocker)
            {
                // The car is moved away only when it has not been seen for a second, so it does
                // not vanish before the player's eyes. Until then it goes on waiting.
                if (FixedObstacleRecoverySeconds > 0.f && WaitSeconds > FixedObstacleRecoverySeconds && !WasRecentlyRendered(1.f) &&
                    RelocateToRandomRoadSpot())
                {
                    WaitSeconds = 0.f;
                    SlowSeconds = 0.f;
                }
            }
            else if (!Car && !InPathActor->IsA<APawn>())
            {
                // After 12 seconds the thing is ignored for 6, by the path scan and the sweep
                // alike, so the car can push on through.
                if (WaitSeconds > 12.f)
                {
                    IgnoredObstacle = InPathActor;
                    IgnoreObstacleSeconds = 6.f;
                }
            }
            else if (Car && WaitSeconds > 4.f)
            {
                // Cars waiting on one another in a ring: the one with the lowest index drives through.
                ATrafficCar* P = Car;
                // Follows the chain of who waits on whom, for at most 12 cars that have each
                // waited a second or more. If it leads back here, the waits form a ring. With
                // indices 5, 9 and 7 each car finds the lowest to be 5, and only that one ghosts.
                // A pawn in the chain ends it.
                int32 M = GetObjectIndex();
                for (int32 Step = 0; Step < 12 && P; ++Step)
                {
                    if (P->WaitSeconds < 1.f) break;
                    M = FMath::Min(M, P->GetObjectIndex());
                    AActor* Next = P->WaitingOn.Get();
                    if (Next == this)
                    {
                        if (M == GetObjectIndex())
                        {
                            GhostCarsSeconds = 4.f;
                            // The timer covers this car's own checks. The changed response also
                            // lets the other cars' queries pass through it for those 4 seconds.
                            if (CollisionBox) CollisionBox->SetCollisionResponseToChannel(ECC_Vehicle, ECR_Overlap);
                        }
                        break;
                    }
                    P = Cast<ATrafficCar>(Next);
                }
            }
        }
    }
    else
    {
        WaitSeconds = 0.f;
    }

    const UWorld* World = GetWorld();
    // The console variable is looked up by name: only for a slow car due a line.
    if (World && SpeedCmS < 20.f && World->GetTimeSeconds() >= NextStuckLogTime &&
        FKelpmoorConsoleRegistry::GetInt(FKelpmoorConsoleRegistry::TrafficDebugStuck) > 0)
    {
        NextStuckLogTime = World->GetTimeSeconds() + 2.0;
        UE_LOG(LogKelpmoor, Display, TEXT("%s: %s"), *GetName(), *DescribeStuck(InPathActor, GiveWayCar));
    }
}

FString ATrafficCar::DescribeStuck(AActor* InPathActor, ATrafficCar* GiveWayCar) const
{
    if (InPathActor)
    {
        FString Suffix;
        if (const ATrafficCar* Car = Cast<ATrafficCar>(InPathActor))
        {
            const AActor* On = Car->WaitingOn.Get();
            Suffix = FString::Printf(TEXT(" (which waits on %s, stuck %.1fs)"), On ? *On->GetName() : TEXT("nothing"), Car->WaitSeconds);
        }
        return FString::Printf(TEXT("in path: %s%s"), *InPathActor->GetName(), *Suffix);
    }
    if (GiveWayCar) return FString::Printf(TEXT("giving way to %s"), *GiveWayCar->GetName());
    return FString(TEXT("nothing -- corner/accelerating"));
}

bool ATrafficCar::NeedsSweep(const FVector& NewLocation) const
{
    // Near a player every move is swept. A far car's lane is clear unless one of the things it gathered
    // (cars, pawns, loose items, road blockers) stands within its body's reach of the move.
    if (!bFarFromEveryone) return true;
    const FVector Here = GetActorLocation();
    // The sum of body, move and a margin of 3 m is generous; a missed sweep would let the car
    // enter an obstacle, while a needless one costs only time.
    const double Reach = double(BodyHalfLengthCm) + FVector::Dist(Here, NewLocation) + 300.0;
    for (const FCarObstacle& Record : Obstacles)
    {
        // A record without a measured box could be anywhere, so the sweep is made.
        if (!Record.LocalBox.IsValid) return true;
        const double Radius = Record.LocalBox.GetExtent().Size() + FVector::Dist(Record.BoxFrame.GetLocation(),
                                                                                 Record.BoxFrame.TransformPosition(Record.LocalBox.GetCenter()));
        if (FVector::Dist(Record.BoxFrame.GetLocation(), NewLocation) < Reach + Radius) return true;
    }
    return false;
}

// Sweeps the collision box from its present place to the new one and reports whether anything
// stops it. The hits pass through the same exceptions as the path scan; otherwise the sweep would
// still hold the car at a thing it has decided to drive past.
bool ATrafficCar::SweepBlocked(const FVector& NewLocation, const FRotator& NewRotation, bool& bOutByCarOrPawn) const
{
    bOutByCarOrPawn = false;
    const UWorld* World = GetWorld();
    if (!World || !CollisionBox || !CollisionBox->IsCollisionEnabled()) return false;
    const FVector Start = CollisionBox->GetComponentLocation();
    const FQuat Rotation = NewRotation.Quaternion();
    // The box's centre is offset from the actor, so the end point needs that offset turned by the
    // new rotation. The box keeps the new rotation over the whole sweep.
    const FVector End = NewLocation + Rotation.RotateVector(CollisionBox->GetRelativeLocation());
    const FCollisionShape Shape = FCollisionShape::MakeBox(CollisionBox->GetScaledBoxExtent());
    // Only what blocks the box counts.
    static FCollisionQueryParams Kept = [] {
        FCollisionQueryParams Params(FName("TrafficCarSweep"), false);
        Params.bIgnoreTouches = true;
        return Params;
    }();
    const FCollisionQueryParams& Params = TrafficQuery(Kept, this);
    const FCollisionResponseParams Responses(CollisionBox->GetCollisionResponseToChannels());
    static TArray<FHitResult> Hits;
    Hits.Reset();
    World->SweepMultiByChannel(Hits, Start, End, Rotation, CollisionBox->GetCollisionObjectType(), Shape, Params, Responses);
    const FVector Move = End - Start;
    for (const FHitResult& Hit : Hits)
    {
        AActor* Actor = Hit.GetActor();
        if (!Hit.bBlockingHit || !Actor || Actor == this || Actor->IsA<AWasteLitter>()) continue;
        const bool bCar = Actor->IsA<ATrafficCar>();
        const bool bCarOrPawn = bCar || Actor->IsA<APawn>();
        if (!bCarOrPawn)
        {
            const UPrimitiveComponent* Component = Hit.GetComponent();
            const bool bPhysics = Component && Component->IsSimulatingPhysics();
            // A fixed surface facing mostly upward, less than about 53 degrees from level, is road
            // or ramp and not a wall. A simulating body does not get this exception.
            if (!bPhysics && Hit.ImpactNormal.Z > 0.6) continue;
            if (GhostStaticSeconds > 0.f) continue;
        }
        if (bCar && GhostCarsSeconds > 0.f) continue;
        if (IgnoreObstacleSeconds > 0.f && Actor == IgnoredObstacle.Get()) continue;
        if (bOvertaking && Actor == OvertakenActor.Get()) continue;
        // Already overlapping, and the move leads away from the thing or past it. Letting it go
        // allows two overlapping cars to part instead of locking each other in place.
        if (Hit.bStartPenetrating && FVector::DotProduct(Actor->GetActorLocation() - Start, Move) <= 0.0) continue;
        bOutByCarOrPawn = bCarOrPawn;
        return true;
    }
    return false;
}

// Drops everything tied to the old place. The empty route makes the next tick call StartRoute from
// where the car now stands. SlowSeconds is not touched here; the callers of
// RelocateToRandomRoadSpot set it.
void ATrafficCar::ResetState()
{
    RoutePoints.Reset();
    RouteDistances.Reset();
    PlannedLanes.Reset();
    Obstacles.Reset();
    FrontSamples.Reset();
    RouteDistanceCm = 0.f;
    SpeedCmS = 0.f;
    bGroundInitialised = false;
    NextGatherTime = 0.0;
    NextGroundTraceTime = 0.0;
    bFarFromEveryone = false;
    GiveWayWaitSeconds = 0.f;
    GiveWayIgnoreSeconds = 0.f;
    SweepBlockedSeconds = 0.f;
    GhostStaticSeconds = 0.f;
    WaitSeconds = 0.f;
    GhostCarsSeconds = 0.f;
    // Goes with the reset of GhostCarsSeconds: with the timer already at zero, UpdateBlockage
    // would not restore the response.
    if (CollisionBox) CollisionBox->SetCollisionResponseToChannel(ECC_Vehicle, ECR_Block);
    IgnoreObstacleSeconds = 0.f;
    LateralOffsetCm = 0.f;
    TargetLateralOffsetCm = 0.f;
    bOvertaking = false;
    bReturningToLane = false;
    OvertakeRemainingCm = 0.f;
    OvertakeWaitTimer = 0.f;
    OvertakeHoldSeconds = 0.f;
    WaitingOn.Reset();
    IgnoredObstacle.Reset();
    OvertakenActor.Reset();
}

bool ATrafficCar::RelocateToRandomRoadSpot()
{
    UWorld* World = GetWorld();
    URoadNetworkSubsystem* Roads = FindRoads();
    if (!World || !Roads) return false;
    TArray<FVector> Pawns;
    // Every pawn counts, players and others, and is given a larger or smaller berth than cars
    // through its own setting.
    for (TActorIterator<APawn> It(World); It; ++It) Pawns.Add(It->GetActorLocation());
    TArray<FVector> Cars;
    for (TActorIterator<ATrafficCar> It(World); It; ++It)
        if (*It != this) Cars.Add(It->GetRootComponent() ? It->GetRootComponent()->GetComponentLocation() : FVector::ZeroVector);
    const FVector Own = GetActorLocation();
    const double PawnClear2 = double(RecoveryPlayerClearanceCm) * RecoveryPlayerClearanceCm;
    const double CarClear2 = double(RecoveryTrafficClearanceCm) * RecoveryTrafficClearanceCm;
    for (int32 Attempt = 0; Attempt < 40; ++Attempt)
    {
        FVector Spot;
        FRotator Rotation;
        if (!Roads->PickRandomRoadSpot(RandomStream, Spot, Rotation)) return false;
        auto TooNear = [&Spot](const TArray<FVector>& Places, double Limit2) {
            return Places.ContainsByPredicate([&](const FVector& P) { return FVector::DistSquared2D(P, Spot) < Limit2; });
        };
        // The car's own place is excluded as well, so it does not land beside the spot where it
        // was stuck.
        if (TooNear(Pawns, PawnClear2) || TooNear(Cars, CarClear2) || FVector::DistSquared2D(Own, Spot) < CarClear2) continue;
        SetActorLocationAndRotation(Spot, Rotation, false, nullptr, ETeleportType::TeleportPhysics);
        // Follows the move, and the route is then built from the new location. On failure neither
        // happens and the car keeps its state.
        ResetState();
        return true;
    }
    return false;
}

void ATrafficCar::ConsoleClear(const TArray<FString>& Words, UWorld* World)
{
    if (!World) return;
    if (World->IsNetMode(NM_Client))
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Traffic.Clear: only the host can do that"));
        return;
    }
    TArray<ATrafficCar*> Cars;
    for (TActorIterator<ATrafficCar> It(World); It; ++It) Cars.Add(*It);
    // The cars are collected first and destroyed afterwards, so the iterator does not walk over
    // actors that are going away.
    for (ATrafficCar* Car : Cars) Car->Destroy();
    UE_LOG(LogKelpmoor, Display, TEXT("Traffic.Clear: removed %d car(s)"), Cars.Num());
}

// ---- Lights and horn -------------------------------------------------------------------------------------------

void ATrafficCar::UpdateLightsAndHorn(float DeltaSeconds, bool bHornReason, float PathFactor)
{
    UWorld* World = GetWorld();
    const double Now = World ? World->GetTimeSeconds() : 0.0;
    if (World && Now >= NextLightCheckTime)
    {
        // The clock is asked once a second; lamps need no finer timing. Without a day and night
        // manager the lights stay off, apart from flashes.
        NextLightCheckTime = Now + 1.0;
        if (!DayNightManager.IsValid())
        {
            TActorIterator<ADayNightCycleManager> It(World);
            DayNightManager = It ? *It : nullptr;
        }
        const ADayNightCycleManager* Manager = DayNightManager.Get();
        bNightLights = Manager && Manager->IsWithinOperatingHours(HeadlightsOnHour, HeadlightsOffHour);
    }
    HornCooldownSeconds = FMath::Max(HornCooldownSeconds - DeltaSeconds, 0.f);
    // FlashTimer below zero means that no flash is running. PathFactor falls for a slow or
    // standing obstacle, so steadily following a moving car does not sound the horn.
    if (bHornReason && PathFactor < 0.6f && HornCooldownSeconds <= 0.f && FlashTimer < 0.f)
    {
        HornCooldownSeconds = FlashRepeatSeconds;
        FlashTimer = 0.f;
        USoundBase* Sound = HornSound.IsValid() ? HornSound.Get() : HornSound.LoadSynchronous();
        if (Sound && HornAudio)
        {
            // The pitch is drawn when the sound is first set, so a car keeps the same horn voice
            // from then on.
            if (HornAudio->Sound != Sound)
            {
                HornAudio->SetSound(Sound);
                const float P = HornPitchVariationPercent / 100.f;
                HornAudio->SetPitchMultiplier(RandomStream.FRandRange(1.f - P, 1.f + P));
            }
            HornAudio->SetVolumeMultiplier(HornVolume);
            HornAudio->Play(0.f);
        }
    }
    bool bFlash = false;
    if (FlashTimer >= 0.f)
    {
        bFlash = IsFlashOn();
        FlashTimer += DeltaSeconds;
        // A flash sequence lasts 0.6 seconds, and -1 makes the timer ready for the next one.
        // HornCooldownSeconds sets how soon that may be.
        if (FlashTimer >= 0.6f) FlashTimer = -1.f;
    }
    const float Factor = bFlash ? FlashIntensityMultiplier : 1.f;
    const float Intensity = GetDefault<UGameLightingSettings>()->TrafficHeadlightBrightnessScale * HeadlightIntensity * Factor;
    // A flash also shows the lamps by day, when they are otherwise hidden.
    const bool bOn = bNightLights || bFlash;
    // The components are touched only on a change. Both values are compared, since a flash at
    // night alters the intensity but not the visibility.
    if (bOn == bLightsOnApplied && FMath::Abs(Intensity - AppliedHeadlightIntensity) <= 1e-8f) return;
    bLightsOnApplied = bOn;
    AppliedHeadlightIntensity = Intensity;
    for (USpotLightComponent* Beam : {HeadlightLeft, HeadlightRight})
        if (Beam)
        {
            Beam->SetIntensity(Intensity);
            Beam->SetVisibility(bOn, true);
        }
    for (UPointLightComponent* Glow : {HeadlightGlowLeft, HeadlightGlowRight})
        if (Glow)
        {
            Glow->SetIntensity(0.05f * Intensity);
            Glow->SetVisibility(bOn, true);
        }
}
