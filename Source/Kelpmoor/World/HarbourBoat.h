#pragma once
// A boat of the harbour: moored at a quay, shuttling back and forth along a path, or running round a
// closed course. A moving boat speeds up and brakes smoothly, turns at a limited rate, waits at the ends
// of its path, sounds its horn as it sets off, leaves a wake, and asks the lift bridge on its path to
// open, stopping short until the span is up. Its hull floats on the waves.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/SoftObjectPtr.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"

class ALiftBridge;
class UAudioComponent;
class UFloatingBobComponent;
class UFXMeshParticles;
class USceneComponent;
class USoundBase;
class USplineComponent;
class UStaticMesh;
class UStaticMeshComponent;

KP_ENUM(EHarbourBoatMode, uint8, Moored, PingPong, Loop)

class AHarbourBoat : public AActor
{
    KP_CLASS(AHarbourBoat, AActor)

public:
    AHarbourBoat();

    EHarbourBoatMode Mode = EHarbourBoatMode::Moored;
    UStaticMesh* HullMesh = nullptr;
    TArray<FHarbourBoatPart> Parts;
    // For the wave sampling; 0 or less: the hull mesh's size (at least 100), cm.
    float HullLengthCm = 0.f;
    float HullBeamCm = 0.f;
    float HeaveScale = 1.f;
    float CruiseSpeedCmS = 450.f;
    float AccelerationCmS2 = 25.f;
    // Wait at each end of a ping-pong path; the first departure also adds up to this much at random.
    float DwellSeconds = 120.f;
    float TurnRateDegS = 6.f;
    float StartDelaySeconds = 10.f;
    // The boat never leaves before this restoration project is online.
    FName RequiredProjectId;
    ALiftBridge* Bridge = nullptr;
    // Distance along the path at which the boat passes under the bridge; 0 or less: no bridge handling.
    float BridgeCrossDistanceCm = 0.f;
    float BridgeRequestAheadCm = 15000.f;
    float BridgeStopShortCm = 5000.f;
    float BridgeClearAfterCm = 4000.f;
    TSoftObjectPtr<USoundBase> HornSound;
    // Wake particles a second at cruise speed.
    float WakeRate = 10.f;
    // The route's points relative to the boat, as the level lays the path out (a loop's course is closed).
    TArray<FVector> PathPoints;

    USplineComponent* Path = nullptr;
    USceneComponent* Root = nullptr;
    USceneComponent* Carrier = nullptr;
    UFloatingBobComponent* Bob = nullptr;
    UStaticMeshComponent* Hull = nullptr;
    TArray<UStaticMeshComponent*> PartComponents;
    UFXMeshParticles* WakeFX = nullptr;
    UAudioComponent* HornAudio = nullptr;

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void Tick(float DeltaSeconds) override;

    // Whether the boat moves along a path it can use (two points at least and 1 cm long at least).
    bool HasUsablePath() const;
    float GetDistance() const { return Distance; }
    float GetSpeed() const { return Speed; }
    float GetDirection() const { return Direction; }
    bool IsWaiting() const { return bWaiting; }
    bool HasRequestedLift() const { return bLiftRequested; }
    double GetDepartureTime() const { return DepartureTime; }
    // The path's course for the current mode, from PathPoints.
    void RebuildPath();

private:
    void RebuildParts();
    void PlaceCarrier(float DeltaSeconds, bool bSnap);
    void SpawnWake(float DeltaSeconds);
    bool MayLeave() const;

    float Distance = 0.f;
    float Speed = 0.f;
    float Direction = 1.f;
    double DepartureTime = 0.0;
    bool bWaiting = true;
    bool bLiftRequested = false;
    float WakeAccumulator = 0.f;
    float Yaw = 0.f;
    bool bHasYaw = false;
};
