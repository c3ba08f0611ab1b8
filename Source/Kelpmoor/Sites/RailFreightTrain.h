#pragma once
// The freight train of a rail terminal: a consist built from meshes that drives itself along the terminal's
// track, brakes into the platform, stops for anything heavy or anyone on the line, and reports when it has
// arrived and when it has gone.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Math/Color.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/Actor.h"

class ARailFreightTrain;
class UAudioComponent;
class UFXMeshParticles;
class USceneComponent;
class USoundAttenuation;
class USoundBase;
class USplineComponent;
class UStaticMesh;
class UStaticMeshComponent;

KP_ENUM(ERailTrainState, uint8, Away, Arriving, Standing, Departing)
KP_ENUM(ERailWagonType, uint8, ContainerFlat, BoxWagon)

DECLARE_MULTICAST_DELEGATE_OneParam(FOnRailTrainEvent, ARailFreightTrain*);

// The parts of one vehicle of the consist.
struct FRailVehicleParts
{
    UStaticMeshComponent* Body = nullptr;
    TArray<UStaticMeshComponent*> Bogies;
    TArray<UStaticMeshComponent*> Wheels;
    TArray<UStaticMeshComponent*> Fans;
    UStaticMeshComponent* Load = nullptr;
    TArray<UStaticMeshComponent*> Slots;
    bool bIsLoco = false;
    bool bReversed = false;
    ERailWagonType WagonType = ERailWagonType::ContainerFlat;
    // Between the couplers, cm.
    float Length = 0.f;
    // From the vehicle centre to each bogie, cm.
    float BogieOffset = 0.f;
    float WheelRadius = 0.f;
    // The load heap's own height scale.
    float LoadBaseScaleZ = 1.f;
};

class ARailFreightTrain : public AActor
{
    KP_CLASS(ARailFreightTrain, AActor)

public:
    ARailFreightTrain();

    // The wagons behind the front locomotive, front to back.
    TArray<ERailWagonType> Consist;
    bool bRearLoco = true;
    bool bSealedContainersInEmptySlots = true;
    float LineSpeedKmh = 50.f;
    float CreepSpeedKmh = 5.f;
    float AccelerationCm = 70.f;
    float BrakingCm = 110.f;
    float EmergencyBrakingCm = 450.f;
    float RailTopCm = 45.f;
    float LookAheadCm = 2500.f;
    float ClearanceHalfWidthCm = 190.f;
    float ClearLineWaitSeconds = 2.5f;
    TSoftObjectPtr<USoundBase> HornSound;
    TSoftObjectPtr<USoundBase> EngineLoopSound;
    float HornCooldownSeconds = 7.f;
    float IdleSmokePerSecond = 2.f;
    float PowerSmokePerSecond = 9.f;
    FLinearColor SmokeColor = FLinearColor(0.16f, 0.16f, 0.17f, 1.f);
    float FanIdleDegreesPerSecond = 300.f;
    float FanPowerDegreesPerSecond = 1100.f;
    float IdleShiverCm = 0.6f;
    float EffectsRangeCm = 30000.f;
    TSoftObjectPtr<UStaticMesh> LocoMesh, LocoBogieMesh, LocoWheelsetMesh, FanMesh, FlatMesh, BoxWagonMesh, BoxLoadMesh,
        WagonBogieMesh, WagonWheelsetMesh, SealedContainerMesh, HookContainerMesh;
    float HookContainerScale = 1.f;

    USceneComponent* TrainRoot = nullptr;
    UAudioComponent* EngineAudio = nullptr;
    TArray<FRailVehicleParts> Vehicles;
    UFXMeshParticles* Exhaust = nullptr;
    USoundAttenuation* HornAttenuation = nullptr;

    FOnRailTrainEvent OnArrived;
    FOnRailTrainEvent OnGone;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void Tick(float DeltaSeconds) override;
    void OnConstruction(const FTransform& Transform) override;

    ERailTrainState GetState() const { return State; }
    float GetSpeedKmh() const { return Speed * 0.036f; }
    float GetSpeedCmS() const { return Speed; }
    float GetFrontDistance() const { return FrontDistance; }
    int32 GetDirection() const { return Direction; }
    bool IsLineBlocked() const { return bLineBlocked; }
    float GetLoadFill() const { return LoadFill; }
    int32 GetHornCount() const { return HornCount; }
    float GetBoostSeconds() const { return BoostSeconds; }

    void SetTrack(USplineComponent* Track);
    USplineComponent* GetTrack() const { return TrackRef.Get(); }
    void PlaceStanding(float Distance);
    void StartArrival(float StopDistance);
    void StartDeparture(int32 InDirection);
    void SetLoadDisplay(float Fill, int32 Containers);
    int32 GetContainerSlotCount() const;
    // The whole train's length between its outer couplers, cm.
    float GetTotalLength() const;
    // Placed on the track again (after the track moved).
    void PlaceOnTrack() { PlaceTrain(false); }

    void BuildConsist();
    // A track sample: the rail top at distance d, facing along the track.
    FTransform SampleTrack(float Distance) const;
    // The first actor blocking the line ahead, or null.
    AActor* FindLineBlocker() const;

    // When any train last warned the player off the line (world seconds; one value for every train).
    static double LastLineWarningTime;

protected:
    void EnterService();
    void LeaveService();
    void MoveTrain(float DeltaSeconds);
    void RunLineCheck();
    void PlaceTrain(bool bMoving);
    void UpdateEffects(float DeltaSeconds);
    void SoundHorn();
    void Puff(const FVector& Location, float Power, bool bBoosting);
    void ShowLoads();
    bool IsCameraInRange() const;
    bool IsInService() const;

    ERailTrainState State = ERailTrainState::Away;
    TWeakObjectPtr<USplineComponent> TrackRef;
    float FrontDistance = 0.f;
    float TargetDistance = 0.f;
    float Speed = 0.f;
    int32 Direction = 1;
    float Power = 0.f;
    float RolledDistance = 0.f;
    float FanAngle = 0.f;
    float AnimTime = 0.f;
    float PuffAccumulator = 0.f;
    double LastHornTime = -1000.0;
    float LineCheckTimer = 0.f;
    bool bLineBlocked = false;
    float BlockedSeconds = 0.f;
    float BoostSeconds = 0.f;
    float LoadFill = 0.f;
    int32 LoadedContainerCount = 0;
    int32 HornCount = 0;
};
