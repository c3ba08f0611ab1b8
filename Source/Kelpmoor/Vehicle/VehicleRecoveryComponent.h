#pragma once
// Puts a stuck or overturned vehicle back on its wheels: watches for overturning, runs the player's reset
// with its cooldown, and searches for a flat, clear, reachable patch of ground where the vehicle's whole
// box fits; the same placement moves vehicles for the tow, fast travel and the truck yard.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionTypes.h"
#include "Engine/Physics/HitResult.h"

class UStaticMeshComponent;
class UVehicleSuspensionComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnVehicleRecoveryTriggered, float, MoneyCost, float, TimeCostSeconds);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnVehicleRecovered);

class UVehicleRecoveryComponent : public UActorComponent
{
    KP_CLASS(UVehicleRecoveryComponent, UActorComponent)

public:
    UVehicleRecoveryComponent();

    FOnVehicleRecoveryTriggered OnRecoveryTriggered;
    FOnVehicleRecovered OnRecovered;
    UStaticMeshComponent* ChassisMesh = nullptr;
    UVehicleSuspensionComponent* Suspension = nullptr;

    float OverturnedUpDotThreshold = 0.5f;
    float RecoveryEligibleDelaySeconds = 3.f;
    float RecoveryCostMoney = 250.f;
    float RecoveryTimeCostSeconds = 30.f;
    float RecoveryTraceHeight = 1000.f;
    float RecoveryGroundClearance = 50.f;
    float ResetCooldownSeconds = 5.f;
    float ResetSearchStep = 150.f;
    float ResetSearchRadius = 3000.f;
    float ResetWideSearchStep = 500.f;
    float ResetWideSearchRadius = 10000.f;
    float MaxResetSlopeDegrees = 25.f;
    float ResetFlatnessTolerance = 30.f;
    float ResetMaxRise = 150.f;
    float ResetRisePerDistance = 0.2f;
    float ResetClearanceMargin = 15.f;
    float ResetReachHeight = 100.f;

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    void Initialize(UStaticMeshComponent* InChassisMesh, UVehicleSuspensionComponent* InSuspension);
    // max(cooldown - (real now - last reset), 0); 0 without a world.
    float GetResetCooldownRemaining() const;
    bool IsOverturned() const { return bOverturned; }
    bool IsRecoveryAvailable() const { return bRecoveryAvailable; }
    // The player's reset: false without a body or world, or while the cooldown runs; else the vehicle is set
    // down on the nearest good spot (upright where it stands when there is none) and the cooldown restarts.
    bool TryRecoverVehicle();
    // Places the vehicle at the transform; no events.
    void TeleportVehicle(const FTransform& TargetTransform);
    // Places the vehicle at the transform with the recovery events; the reset cooldown is not touched.
    void RecoverToTruckYard(const FTransform& TargetTransform);
    // The one placement routine: at rest, at Location and Rotation, the suspension settling afresh.
    void PlaceVehicle(const FVector& Location, const FRotator& Rotation);
    // How many times the vehicle has been placed so far (a later placement than one planned wins over it).
    int32 GetPlacementCount() const { return PlacementCount; }
    // A searched spot near Location facing Direction; false when none passes the tests.
    bool FindClearSpotNear(const FVector& Location, const FVector& Direction, FTransform& OutTransform) const;
    // The nearest spot on a road lane within the wide search radius where the vehicle fits, facing along the
    // lane (the side of the road nearest Location); false when no lane spot passes the tests. A reset tries it
    // first, so a vehicle stuck in a garden or a yard comes back on a road it can drive away on.
    bool FindRoadSpotNear(const FVector& Location, FTransform& OutTransform) const;
    // The same tests at exactly one spot.
    bool TraceSpotAt(const FVector& Location, const FVector& Direction, FTransform& OutTransform) const;
    // The tests of one search candidate Radius out from a start whose ground is at GroundZ (no reach test):
    // ground no higher than the rise the radius allows, slope, flatness and clearance.
    bool TestSpotFromGround(const FVector2D& Candidate, double GroundZ, double Radius, const FVector& Direction,
                            FTransform& OutTransform) const;

    // The vehicle's collision box in the chassis frame, and the query set-up its traces use.
    struct FVehicleBox
    {
        FBox Box = FBox(FVector(-300.0, -125.0, 0.0), FVector(300.0, 125.0, 300.0));
        ECollisionChannel Channel = ECC_PhysicsBody;
        FCollisionResponseParams Responses;
        FVector HalfSize() const { return (Box.Max - Box.Min) * 0.5; }
        FVector Centre() const { return (Box.Min + Box.Max) * 0.5; }
    };
    FVehicleBox ComputeVehicleBox() const;
    bool FindResetSpot(const FVector& Origin, const FVector& Heading, FVector& OutLocation, FRotator& OutRotation) const;

private:
    struct FResetQuery;
    void ResetInPlace();
    bool FindResetSpotFromVehicle(FVector& OutLocation, FRotator& OutRotation) const;
    bool SearchRing(const FResetQuery& Query, float Step, float StartRadius, float MaxRadius, bool bReach, FVector& OutLocation,
                    FRotator& OutRotation) const;
    bool TestResetCandidate(const FResetQuery& Query, const FVector2D& Candidate, double Radius, bool bReach, FVector& OutLocation,
                            FRotator& OutRotation) const;
    bool TraceResetGround(const FResetQuery& Query, const FVector& Start, const FVector& End, FHitResult& OutHit) const;
    FResetQuery MakeQuery(const FVector& Heading) const;

    double LastResetRealSeconds = -1e9;
    int32 PlacementCount = 0;
    bool bOverturned = false;
    bool bRecoveryAvailable = false;
    float OverturnedSeconds = 0.f;
};
