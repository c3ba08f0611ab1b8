/*
 * Watches whether the vehicle lies overturned and puts it back on its wheels at a spot where its
 * whole box fits. A reset tries nearby road spots first, then rings of growing radius around the
 * vehicle, and at last the ground where it stands. Each candidate of the road and ring searches
 * goes through TestResetCandidate, which checks slope, flatness under the corners and free room,
 * using one FResetQuery that holds the box, the ignored actors and the reference ground height.
 * The moves themselves all pass through PlaceVehicle, which also settles who may move the vehicle
 * in a co-op game. Initialize must supply the chassis mesh first; without it the searches fail and
 * nothing is moved.
 */
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Core/Math/Quat.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionShape.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/PrimitiveComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPCoopVehicleSyncComponent.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"

#include <cmath>

KP_BEGIN_CLASS(UVehicleRecoveryComponent)
KP_PROPERTY(OverturnedUpDotThreshold, Editable)
KP_PROPERTY(RecoveryEligibleDelaySeconds, Editable)
KP_PROPERTY(RecoveryCostMoney, Editable)
KP_PROPERTY(RecoveryTimeCostSeconds, Editable)
KP_PROPERTY(RecoveryTraceHeight, Editable)
KP_PROPERTY(RecoveryGroundClearance, Editable)
KP_PROPERTY(ResetCooldownSeconds, Editable)
KP_PROPERTY(ResetSearchStep, Editable)
KP_PROPERTY(ResetSearchRadius, Editable)
KP_PROPERTY(ResetWideSearchStep, Editable)
KP_PROPERTY(ResetWideSearchRadius, Editable)
KP_PROPERTY(MaxResetSlopeDegrees, Editable)
KP_PROPERTY(ResetFlatnessTolerance, Editable)
KP_PROPERTY(ResetMaxRise, Editable)
KP_PROPERTY(ResetRisePerDistance, Editable)
KP_PROPERTY(ResetClearanceMargin, Editable)
KP_PROPERTY(ResetReachHeight, Editable)
KP_END_CLASS()

namespace
{
// Walks down the attachment tree, so that things attached to attached actors are ignored too. The
// starting actor itself isn't added; the caller does that.
void RecoveryCollectAttached(AActor* Actor, FCollisionQueryParams& Params)
{
    TArray<AActor*> Attached;
    Actor->GetAttachedActors(Attached);
    for (AActor* Child : Attached)
    {
        if (!Child) continue;
        Params.AddIgnoredActor(Child);
        RecoveryCollectAttached(Child, Params);
    }
}

// The rotation whose Z axis is Up and whose X axis points along Forward (made perpendicular to Up).
FQuat RecoveryRotationFromZX(const FVector& Up, const FVector& Forward)
{
    const FVector Z = Up.GetSafeNormal();
    // Z cross Forward gives the sideways axis: Z (0,0,1) with Forward (1,0,0) gives Y (0,1,0), and
    // Y cross Z gives back X (1,0,0). When Forward is parallel to Up the product is zero, so world
    // X stands in for it, and if Up itself lies along world X, world Y is used.
    FVector Y = FVector::CrossProduct(Z, Forward).GetSafeNormal();
    if (Y.IsNearlyZero()) Y = FVector::CrossProduct(Z, FVector(1.0, 0.0, 0.0)).GetSafeNormal();
    if (Y.IsNearlyZero()) Y = FVector(0.0, 1.0, 0.0);
    const FVector X = FVector::CrossProduct(Y, Z);
    return FQuat::MakeFromAxes(X, Y, Z);
}

// Road spots a reset looks at: kept clear of junctions, a few metres apart along the lanes, nearest first.
constexpr float RecoveryRoadJunctionClearanceCm = 800.f;
constexpr float RecoveryRoadSpotSpacingCm = 400.f;
// Caps the cost of a road search: each spot can take up to five ground traces and one overlap
// test.
constexpr int32 RecoveryRoadSpotCount = 40;

FVector RecoveryFlatHeading(const FVector& Direction)
{
    // Drops the vertical part; a direction pointing straight up or down has no heading left and
    // falls back to world X.
    const FVector Flat(Direction.X, Direction.Y, 0.0);
    return Flat.IsNearlyZero() ? FVector(1.0, 0.0, 0.0) : Flat.GetSafeNormal();
}
} // namespace

// Everything that stays the same while candidates are tested, gathered once so that the box and
// the ignore list aren't worked out again for each. Heading and GroundZ set the pose and the
// reference height; Reach is the raised point that the line-of-reach test starts from.
struct UVehicleRecoveryComponent::FResetQuery
{
    FVehicleBox Box;
    FCollisionQueryParams Params;
    FVector Heading = FVector(1.0, 0.0, 0.0);
    double GroundZ = 0.0;
    FVector Reach = FVector::ZeroVector;
};

UVehicleRecoveryComponent::UVehicleRecoveryComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

void UVehicleRecoveryComponent::Initialize(UStaticMeshComponent* InChassisMesh, UVehicleSuspensionComponent* InSuspension)
{
    ChassisMesh = InChassisMesh;
    Suspension = InSuspension;
}

void UVehicleRecoveryComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    if (!ChassisMesh) return;
    // The Z of the unit up vector is the cosine of the tilt: 1 upright, 0 on its side, -1 on its
    // roof.
    bOverturned = ChassisMesh->GetUpVector().Z < OverturnedUpDotThreshold;
    // A single frame above the threshold sets the time back to zero, so the delay counts one
    // unbroken spell of lying overturned.
    OverturnedSeconds = bOverturned ? OverturnedSeconds + DeltaTime : 0.f;
    bRecoveryAvailable = OverturnedSeconds >= RecoveryEligibleDelaySeconds;
}

float UVehicleRecoveryComponent::GetResetCooldownRemaining() const
{
    const UWorld* World = GetWorld();
    if (!World) return 0.f;
    // Uses the world's real time, not its game time. With a cooldown of 10 and a reset 4 seconds
    // ago, 6 remain; past the cooldown the result stays at 0.
    return FMath::Max(ResetCooldownSeconds - float(World->GetRealTimeSeconds() - LastResetRealSeconds), 0.f);
}

bool UVehicleRecoveryComponent::TryRecoverVehicle()
{
    const UWorld* World = GetWorld();
    // Just the cooldown holds a reset back here; bRecoveryAvailable isn't asked, so a vehicle
    // stuck upright can be reset as well.
    if (!ChassisMesh || !World || GetResetCooldownRemaining() > 0.f) return false;
    OnRecoveryTriggered.Broadcast(RecoveryCostMoney, RecoveryTimeCostSeconds);
    LastResetRealSeconds = World->GetRealTimeSeconds();
    ResetInPlace();
    return true;
}

void UVehicleRecoveryComponent::ResetInPlace()
{
    FVector Location;
    FRotator Rotation;
    // Both outputs are written on success alone, so the fallback below fills them itself.
    if (!FindResetSpotFromVehicle(Location, Rotation))
    {
        const FVector Here = ChassisMesh->GetComponentLocation();
        // Last resort when no tested spot fits: keep the place and the yaw, level pitch and roll,
        // and lift by the clearance. If the trace finds ground, that height replaces the vehicle's
        // own.
        Location = Here + FVector(0.0, 0.0, RecoveryGroundClearance);
        Rotation = FRotator(0.0, ChassisMesh->GetComponentRotation().Yaw, 0.0);
        FHitResult Hit;
        FCollisionQueryParams Params(FName(TEXT("VehicleReset")), false, GetOwner());
        if (GetWorld()->LineTraceSingleByChannel(Hit, Here + FVector(0.0, 0.0, RecoveryTraceHeight),
                                                 Here - FVector(0.0, 0.0, RecoveryTraceHeight), ECC_WorldStatic, Params))
            Location = Hit.ImpactPoint + FVector(0.0, 0.0, RecoveryGroundClearance);
    }
    PlaceVehicle(Location, Rotation);
    OnRecovered.Broadcast();
}

void UVehicleRecoveryComponent::TeleportVehicle(const FTransform& TargetTransform)
{
    // A plain move: no cost is announced, no cooldown starts and OnRecovered isn't broadcast.
    if (ChassisMesh) PlaceVehicle(TargetTransform.GetLocation(), TargetTransform.Rotator());
}

void UVehicleRecoveryComponent::RecoverToTruckYard(const FTransform& TargetTransform)
{
    if (!ChassisMesh) return;
    // Announces the same costs as a reset, but neither checks nor starts the cooldown, and the
    // target is taken as given without a search.
    OnRecoveryTriggered.Broadcast(RecoveryCostMoney, RecoveryTimeCostSeconds);
    PlaceVehicle(TargetTransform.GetLocation(), TargetTransform.Rotator());
    OnRecovered.Broadcast();
}

void UVehicleRecoveryComponent::PlaceVehicle(const FVector& Location, const FRotator& Rotation)
{
    const UWorld* World = GetWorld();
    AActor* Owner = GetOwner();
    if (!ChassisMesh || !World || !Owner) return;
    // A crew member's machine moves its own vehicle only a little; a longer move is the host's to make (a respawn).
    if (UKPCoopVehicleSyncComponent* Sync = Owner->FindComponentByClass<UKPCoopVehicleSyncComponent>())
    {
        if (World->GetNetMode() == NM_Client)
        {
            // Stays at nine tenths of the allowance to keep a margin below it: with an allowance
            // of 1000 cm, moves beyond 900 cm go to the host. The return comes before any state is
            // changed, so the overturned timer and PlacementCount stay as they were.
            if (FVector::Dist(Owner->GetActorLocation(), Location) > 0.9 * GetDefault<UKPCoopSettings>()->RecoveryTeleportAllowanceCm)
            {
                UE_LOG(LogKelpmoor, Display, TEXT("Vehicle placement of a crew member's vehicle is left to the host."));
                KPCoop::RequestRespawn(this);
                return;
            }
            // Marked before the move, so the sync component already knows of the jump when the
            // position changes.
            Sync->MarkTeleported();
        }
    }
    // Speed and spin are cleared on both sides of the move, so the vehicle doesn't carry its old
    // motion into the new spot.
    ChassisMesh->SetPhysicsLinearVelocity(FVector::ZeroVector);
    ChassisMesh->SetPhysicsAngularVelocityInDegrees(FVector::ZeroVector);
    ChassisMesh->SetWorldLocationAndRotation(Location, Rotation, false, nullptr, ETeleportType::TeleportPhysics);
    ChassisMesh->SetPhysicsLinearVelocity(FVector::ZeroVector);
    ChassisMesh->SetPhysicsAngularVelocityInDegrees(FVector::ZeroVector);
    // Cleared here instead of waiting for the next tick, so that the overturned state is already
    // gone when OnRecovered is broadcast.
    bOverturned = false;
    bRecoveryAvailable = false;
    OverturnedSeconds = 0.f;
    // Counts placements that were carried out; a move left to the host doesn't raise it.
    ++PlacementCount;
    // The wheels stand on new ground, so the suspension has to settle afresh.
    if (Suspension) Suspension->RestartSettle();
    if (ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Owner)) Van->PutCameraBehind();
}

// ---- The vehicle's box -------------------------------------------------------------------------------

UVehicleRecoveryComponent::FVehicleBox UVehicleRecoveryComponent::ComputeVehicleBox() const
{
    FVehicleBox Result;
    Result.Responses = FCollisionResponseParams(ECR_Block);
    if (!ChassisMesh) return Result;
    FTransform Frame = ChassisMesh->GetComponentTransform();
    // The frame keeps position and rotation but drops the scale, so the box comes out in
    // world-sized units along the chassis axes. The mesh bounds are scaled by hand below for the
    // same reason.
    Frame.SetScale3D(FVector(1.0, 1.0, 1.0));
    FBox Box(ForceInit);
    bool bAny = false;
    if (const UStaticMesh* Mesh = ChassisMesh->GetStaticMesh())
    {
        const FBox Bounds = Mesh->GetBounds();
        const FVector Scale = ChassisMesh->GetComponentScale().GetAbs();
        Box = FBox(Bounds.Min * Scale, Bounds.Max * Scale);
        bAny = true;
    }
    bool bChannelTaken = false;
    TArray<UPrimitiveComponent*> Parts;
    if (const AActor* Owner = GetOwner()) Owner->GetComponents(Parts);
    for (const UPrimitiveComponent* Part : Parts)
    {
        if (!Part || Part == ChassisMesh || !Part->IsRegistered() || !Part->IsCollisionEnabled()) continue;
        if (Part->GetCollisionResponseToChannel(ECC_WorldStatic) != ECR_Block) continue;
        // A part that simulates physics without being welded moves on its own and isn't part of
        // the vehicle's shape.
        if (Part->IsSimulatingPhysics() && !Part->IsWelded()) continue;
        FBox Local;
        if (!Part->GetLocalBounds(Local)) continue;
        // The part's bounds expressed in the chassis frame (its eight corners).
        const FTransform& PartToWorld = Part->GetComponentTransform();
        // The three bits of Corner pick minimum or maximum per axis: 5, binary 101, gives Max.X,
        // Min.Y, Max.Z. All eight are needed because a part may be turned against the chassis, and
        // then two opposite corners wouldn't span it.
        for (int32 Corner = 0; Corner < 8; ++Corner)
        {
            const FVector P((Corner & 1) ? Local.Max.X : Local.Min.X, (Corner & 2) ? Local.Max.Y : Local.Min.Y,
                            (Corner & 4) ? Local.Max.Z : Local.Min.Z);
            Box += Frame.InverseTransformPosition(PartToWorld.TransformPosition(P));
        }
        bAny = true;
        // The first part that counts lends its channel and responses to the whole box, so the
        // searches collide as that part would.
        if (!bChannelTaken)
        {
            Result.Channel = Part->GetCollisionObjectType();
            Result.Responses = FCollisionResponseParams(Part->GetCollisionResponseToChannels());
            bChannelTaken = true;
        }
    }
    // With neither a mesh nor a fitting part, the box keeps its default value instead of the empty
    // one built here.
    if (bAny) Result.Box = Box;
    Result.Responses.CollisionResponse.SetResponse(ECC_GameTraceChannel1, ECR_Ignore);
    return Result;
}

// ---- The search --------------------------------------------------------------------------------------

UVehicleRecoveryComponent::FResetQuery UVehicleRecoveryComponent::MakeQuery(const FVector& Heading) const
{
    FResetQuery Query;
    Query.Box = ComputeVehicleBox();
    Query.Params = FCollisionQueryParams(FName(TEXT("VehicleReset")), false, GetOwner());
    // Attached actors move with the vehicle; left in, they would block the very spot it stands on.
    if (AActor* Owner = GetOwner()) RecoveryCollectAttached(Owner, Query.Params);
    // GroundZ and Reach are still at their defaults here; each caller sets them before testing a
    // candidate.
    Query.Heading = Heading;
    return Query;
}

bool UVehicleRecoveryComponent::TraceResetGround(const FResetQuery& Query, const FVector& Start, const FVector& End,
                                                 FHitResult& OutHit) const
{
    const UWorld* World = GetWorld();
    if (!World || !World->LineTraceSingleByChannel(OutHit, Start, End, Query.Box.Channel, Query.Params, Query.Box.Responses))
        return false;
    // A trace that starts inside something tells nothing about the ground, so it counts as no
    // ground.
    if (!OutHit.bBlockingHit || OutHit.bStartPenetrating) return false;
    // Loose physics bodies and pawns can move away from under the vehicle. A hit on one rejects
    // the point; the trace doesn't go on to look for ground beneath it.
    if (const UPrimitiveComponent* Hit = OutHit.GetComponent())
        if (Hit->IsSimulatingPhysics()) return false;
    if (Cast<APawn>(OutHit.GetActor())) return false;
    return true;
}

bool UVehicleRecoveryComponent::FindRoadSpotNear(const FVector& Location, FTransform& OutTransform) const
{
    if (!GetWorld() || !ChassisMesh) return false;
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(this);
    if (!Roads) return false;
    TArray<FTransform> Spots;
    Roads->GatherNearbyRoadSpots(Location, ResetWideSearchRadius, RecoveryRoadJunctionClearanceCm, RecoveryRoadSpotSpacingCm,
                                 RecoveryRoadSpotCount, Spots);
    // Spots close to junctions are accepted just when the first gathering returns none, not when
    // its spots all fail the test.
    if (Spots.Num() == 0)
        Roads->GatherNearbyRoadSpots(Location, ResetWideSearchRadius, 0.f, RecoveryRoadSpotSpacingCm, RecoveryRoadSpotCount, Spots);
    if (Spots.Num() == 0) return false;
    // Built once for all spots, with a placeholder heading that the loop replaces.
    FResetQuery Query = MakeQuery(FVector(1.0, 0.0, 0.0));
    for (const FTransform& Spot : Spots)
    {
        const FVector Lane = Spot.GetLocation();
        Query.Heading = RecoveryFlatHeading(Spot.GetUnitAxis(0));
        // The lane's points lie on the road's surface.
        Query.GroundZ = Lane.Z;
        Query.Reach = FVector(Lane.X, Lane.Y, Lane.Z + ResetReachHeight);
        FVector Found;
        FRotator Rotation;
        // Radius 0 allows no extra rise, and the reach test is off, since a road is worth taking
        // even when something stands between it and the vehicle.
        if (!TestResetCandidate(Query, FVector2D(Lane.X, Lane.Y), 0.0, false, Found, Rotation)) continue;
        OutTransform = FTransform(Rotation, Found, FVector(1.0, 1.0, 1.0));
        return true;
    }
    return false;
}

bool UVehicleRecoveryComponent::FindResetSpotFromVehicle(FVector& OutLocation, FRotator& OutRotation) const
{
    if (!GetWorld() || !ChassisMesh) return false;
    const FVehicleBox Box = ComputeVehicleBox();
    FTransform Frame = ChassisMesh->GetComponentTransform();
    Frame.SetScale3D(FVector(1.0, 1.0, 1.0));
    // Searches start from the middle of the box, which can lie away from the chassis origin.
    const FVector Origin = Frame.TransformPosition(Box.Centre());
    // A road the vehicle can drive away on comes first: the ground nearest it may lie in a fenced garden.
    FTransform OnRoad;
    if (FindRoadSpotNear(Origin, OnRoad))
    {
        OutLocation = OnRoad.GetLocation();
        OutRotation = OnRoad.Rotator();
        return true;
    }
    FVector Heading(ChassisMesh->GetForwardVector().X, ChassisMesh->GetForwardVector().Y, 0.0);
    // Standing on its tail or nose, the vehicle has almost no horizontal forward direction, so the
    // underside's direction is used: pitched straight up from facing +X, Up is -X and the heading
    // becomes +X again.
    if (Heading.IsNearlyZero(1e-3))
    {
        const FVector Up = ChassisMesh->GetUpVector();
        Heading = FVector(-Up.X, -Up.Y, 0.0);
    }
    Heading = Heading.IsNearlyZero(1e-6) ? FVector(1.0, 0.0, 0.0) : Heading.GetSafeNormal();
    return FindResetSpot(Origin, Heading, OutLocation, OutRotation);
}

bool UVehicleRecoveryComponent::FindResetSpot(const FVector& Origin, const FVector& Heading, FVector& OutLocation,
                                              FRotator& OutRotation) const
{
    if (!GetWorld() || !ChassisMesh) return false;
    FResetQuery Query = MakeQuery(Heading);
    FHitResult Hit;
    // The trace starts at the given point and not above it, so a roof or bridge overhead isn't
    // taken for the ground. If nothing is found, the ground is assumed half a box height below.
    Query.GroundZ = TraceResetGround(Query, Origin, Origin - FVector(0.0, 0.0, RecoveryTraceHeight), Hit)
                        ? Hit.ImpactPoint.Z
                        : Origin.Z - Query.Box.HalfSize().Z;
    Query.Reach = FVector(Origin.X, Origin.Y, Query.GroundZ + ResetReachHeight);
    // Near rings with the reach test, the same without it, then the wide rings.
    return SearchRing(Query, ResetSearchStep, 0.f, ResetSearchRadius, true, OutLocation, OutRotation) ||
           SearchRing(Query, ResetSearchStep, 0.f, ResetSearchRadius, false, OutLocation, OutRotation) ||
           SearchRing(Query, ResetWideSearchStep, ResetSearchRadius + ResetWideSearchStep, ResetWideSearchRadius, false, OutLocation,
                      OutRotation);
}

bool UVehicleRecoveryComponent::SearchRing(const FResetQuery& Query, float Step, float StartRadius, float MaxRadius, bool bReach,
                                           FVector& OutLocation, FRotator& OutRotation) const
{
    // A step of zero would divide by zero below, and the radius would never grow.
    if (Step <= 0.f) return false;
    const double Theta = std::atan2(Query.Heading.Y, Query.Heading.X);
    // The small addition keeps rounding in the summed radius from dropping the outermost ring.
    for (double Radius = StartRadius; Radius <= MaxRadius + 0.0001; Radius += Step)
    {
        // Spaces the points about one step apart, with at least 8 per ring: at step 100, radius
        // 100 needs 7 and gets 8, radius 300 gets 19. Radius 0 is a single point.
        const int32 Count = Radius < 1.0 ? 1 : FMath::Max(8, int32(std::ceil(2.0 * PI * Radius / Step)));
        const double Delta = 2.0 * PI / Count;
        for (int32 K = 0; K < Count; ++K)
        {
            // theta, theta + delta, theta - delta, theta + 2 delta, ...
            const double Sign = (K % 2 == 1) ? 1.0 : -1.0;
            // Integer division makes the offsets 0, 1, 1, 2, 2 for K from 0 to 4, and the sign
            // alternates. Points ahead of the vehicle are therefore tried before those behind it
            // on the same ring.
            const double Angle = Theta + Sign * double((K + 1) / 2) * Delta;
            const FVector2D Candidate(Query.Reach.X + Radius * std::cos(Angle), Query.Reach.Y + Radius * std::sin(Angle));
            if (TestResetCandidate(Query, Candidate, Radius, bReach, OutLocation, OutRotation)) return true;
        }
    }
    return false;
}

bool UVehicleRecoveryComponent::TestResetCandidate(const FResetQuery& Query, const FVector2D& Candidate, double Radius, bool bReach,
                                                   FVector& OutLocation, FRotator& OutRotation) const
{
    const UWorld* World = GetWorld();
    if (!World) return false;
    const FVector Half = Query.Box.HalfSize();
    FHitResult Ground;
    // The trace may start higher the farther out the candidate is: with a rise of 100, 0.5 per
    // distance and radius 400 it starts 300 above GroundZ. Keeping it low leaves out surfaces
    // overhead, such as roofs.
    const double Top = Query.GroundZ + ResetMaxRise + Radius * ResetRisePerDistance;
    if (!TraceResetGround(Query, FVector(Candidate.X, Candidate.Y, Top), FVector(Candidate.X, Candidate.Y, Query.GroundZ - RecoveryTraceHeight),
                          Ground))
        return false;
    const FVector P = Ground.ImpactPoint;
    const FVector N = Ground.ImpactNormal.GetSafeNormal();
    // The normal's Z is the cosine of the slope: at a limit of 15 degrees, anything below about
    // 0.966 is too steep.
    if (N.Z < std::cos(FMath::DegreesToRadians(double(MaxResetSlopeDegrees)))) return false;
    // Tilts the vehicle to lie parallel to the slope while keeping the heading, so the corner
    // checks below measure against that plane and not against the horizontal.
    const FQuat Q = RecoveryRotationFromZX(N, Query.Heading);

    for (int32 Corner = 0; Corner < 4; ++Corner)
    {
        const FVector Offset((Corner & 1) ? Half.X : -Half.X, (Corner & 2) ? Half.Y : -Half.Y, 0.0);
        const FVector C = P + Q.RotateVector(Offset);
        FHitResult CornerHit;
        // At a tolerance of 20 the trace runs from 70 above the plane to 21 below it. A bump 25
        // high is hit and then refused by the height check, while a hole deeper than 21 gives no
        // hit and is refused at once.
        if (!TraceResetGround(Query, C + FVector(0.0, 0.0, ResetFlatnessTolerance + 50.0),
                              C - FVector(0.0, 0.0, ResetFlatnessTolerance + 1.0), CornerHit))
            return false;
        if (std::abs(CornerHit.ImpactPoint.Z - C.Z) > ResetFlatnessTolerance) return false;
    }

    // Puts the underside of the box RecoveryGroundClearance above the ground plane, measured along
    // the slope's normal.
    const FVector Centre = P + N * (RecoveryGroundClearance + Half.Z);
    // The margin also grows the box downwards, so it has to stay smaller than
    // RecoveryGroundClearance; otherwise the enlarged box would touch the ground it is meant to
    // stand on and good spots would fail.
    const FVector Extent(Half.X + ResetClearanceMargin, Half.Y + ResetClearanceMargin, Half.Z + ResetClearanceMargin);
    if (World->OverlapBlockingTestByChannel(Centre, Q, Query.Box.Channel, FCollisionShape::MakeBox(Extent), Query.Params,
                                            Query.Box.Responses))
        return false;

    // Refuses a spot behind a wall or fence by tracing a line from the raised start to the same
    // height above the candidate. At radius 0 both ends lie over the same point, so there is
    // nothing to test.
    if (bReach && Radius > 0.0001)
    {
        FHitResult Blocked;
        if (World->LineTraceSingleByChannel(Blocked, Query.Reach, FVector(P.X, P.Y, P.Z + ResetReachHeight), Query.Box.Channel,
                                            Query.Params, Query.Box.Responses))
            return false;
    }
    OutRotation = Q.Rotator();
    // Turns the box's centre into the chassis origin that PlaceVehicle needs: unrotated, a box
    // centred 60 above the origin and placed at Z 200 gives an origin at Z 140.
    OutLocation = Centre - Q.RotateVector(Query.Box.Centre());
    return true;
}

bool UVehicleRecoveryComponent::FindClearSpotNear(const FVector& Location, const FVector& Direction, FTransform& OutTransform) const
{
    if (!GetWorld() || !ChassisMesh) return false;
    const FVehicleBox Box = ComputeVehicleBox();
    FVector Found;
    FRotator Rotation;
    // Location is taken as ground level and raised by half the box plus 100, so that the downward
    // trace starts above it even if the real ground is somewhat higher. Roads aren't considered;
    // the rings start at the point itself.
    if (!FindResetSpot(FVector(Location.X, Location.Y, Location.Z + Box.HalfSize().Z + 100.0), RecoveryFlatHeading(Direction), Found,
                       Rotation))
        return false;
    OutTransform = FTransform(Rotation, Found, FVector(1.0, 1.0, 1.0));
    return true;
}

bool UVehicleRecoveryComponent::TraceSpotAt(const FVector& Location, const FVector& Direction, FTransform& OutTransform) const
{
    if (!GetWorld() || !ChassisMesh) return false;
    FResetQuery Query = MakeQuery(RecoveryFlatHeading(Direction));
    const FVector Start(Location.X, Location.Y, Location.Z + Query.Box.HalfSize().Z + 100.0);
    FHitResult Hit;
    // Finds the ground height under the one given point, or trusts Location's own height if the
    // trace fails. No other point is tried.
    const double GroundZ = TraceResetGround(Query, Start, Start - FVector(0.0, 0.0, RecoveryTraceHeight), Hit) ? Hit.ImpactPoint.Z : Location.Z;
    return TestSpotFromGround(FVector2D(Location.X, Location.Y), GroundZ, 0.0, Direction, OutTransform);
}

// Tests a single point against a ground height the caller already knows. Radius doesn't move the
// point; it just allows more rise, as for a candidate that far out in a ring search. OutTransform
// is left untouched on failure.
bool UVehicleRecoveryComponent::TestSpotFromGround(const FVector2D& Candidate, double GroundZ, double Radius, const FVector& Direction,
                                                   FTransform& OutTransform) const
{
    if (!GetWorld() || !ChassisMesh) return false;
    FResetQuery Query = MakeQuery(RecoveryFlatHeading(Direction));
    Query.GroundZ = GroundZ;
    Query.Reach = FVector(Candidate.X, Candidate.Y, GroundZ + ResetReachHeight);
    FVector Found;
    FRotator Rotation;
    if (!TestResetCandidate(Query, Candidate, Radius, false, Found, Rotation)) return false;
    OutTransform = FTransform(Rotation, Found, FVector(1.0, 1.0, 1.0));
    return true;
}
