#pragma once
// A road bridge across the harbour whose whole deck rises between two towers to let boats through.
// Anything may ask for a lift: the bridge then closes the road (blinking lights, an alarm, barrier arms
// down, one lane of each approach blocked and two obstacles registered with the road network), lifts
// once the deck is empty and the warning time is up, and comes down and reopens when nobody needs it.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/ObjectPtr.h"
#include "Engine/Object/SoftObjectPtr.h"

class UAudioComponent;
class UBoxComponent;
class UPointLightComponent;
class USceneComponent;
class USoundBase;
class USplineMeshComponent;
class UStaticMesh;
class UStaticMeshComponent;

KP_ENUM(ELiftBridgeState, uint8, Open, Closing, Raising, Raised, Lowering, Reopening)

class ALiftBridge : public AActor
{
    KP_CLASS(ALiftBridge, AActor)

public:
    ALiftBridge();

    UStaticMesh* TowersMesh = nullptr;
    UStaticMesh* SpanMesh = nullptr;
    UStaticMesh* RoadMesh = nullptr;
    UStaticMesh* BarrierMesh = nullptr;
    // Local space: X along the road, Y across it. cm and s.
    float SpanHalfLengthCm = 4500.f;
    float RoadZ = -0.1f;
    float LiftHeightCm = 2600.f;
    float LiftSeconds = 22.f;
    // Least time from the start of closing to the start of the lift.
    float WarningSeconds = 8.f;
    float BarrierSeconds = 3.f;
    // How far beyond each end of the span the barriers and road blocks stand.
    float BarrierSetbackCm = 1800.f;
    float LaneWidthCm = 620.f;
    TSoftObjectPtr<USoundBase> AlarmSound;
    TSoftObjectPtr<USoundBase> MotorSound;

    USceneComponent* Root = nullptr;
    UStaticMeshComponent* Towers = nullptr;
    UStaticMeshComponent* Span = nullptr;
    UBoxComponent* BlockWest = nullptr;
    UBoxComponent* BlockEast = nullptr;
    UBoxComponent* DeckVolume = nullptr;
    TArray<USplineMeshComponent*> DeckRoad;
    TArray<UStaticMeshComponent*> BarrierArms;
    TArray<UPointLightComponent*> WarningLights;
    UAudioComponent* AlarmAudio = nullptr;
    UAudioComponent* MotorAudio = nullptr;
    TArray<AActor*> ObstacleProxies;

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void Tick(float DeltaSeconds) override;

    // Asks for the span to rise; the same requester counts once.
    void RequestLift(UObject* Requester);
    // Withdraws a request (and every request whose requester is gone).
    void ReleaseLift(UObject* Requester);
    ELiftBridgeState GetState() const { return State; }
    bool IsFullyRaised() const { return State == ELiftBridgeState::Raised; }
    bool IsRoadBlocked() const { return bRoadBlocked; }
    float GetLiftFraction() const { return LiftFraction; }
    float GetBarrierFraction() const { return BarrierFraction; }
    int32 GetRequesterCount() const { return Requesters.Num(); }
    // Whether something (a vehicle, a pedestrian) stands on the deck.
    bool IsDeckOccupied() const;

private:
    void BuildParts();
    void ApplyPose();
    void UpdateLights();
    void EnterState(ELiftBridgeState NewState);
    void SetRoadBlocked(bool bBlocked);

    TArray<TWeakObjectPtr<UObject>> Requesters;
    ELiftBridgeState State = ELiftBridgeState::Open;
    float StateTime = 0.f;
    float LiftFraction = 0.f;
    float BarrierFraction = 0.f;
    bool bRoadBlocked = false;
};
