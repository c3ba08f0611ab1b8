#pragma once
// Makes the rigid physics body look sprung: the visible body is a copy, "BodyVisual", that sinks with
// the load and rolls and pitches with the vehicle's accelerations through a damped spring. Cameras,
// sounds, wheels and colliders stay on the rigid body. Ticks after physics; purely visual.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ActorComponent.h"

class UStaticMeshComponent;
class USceneComponent;
class USorvoVanMovementComponent;
class UVehicleSuspensionComponent;

class UVehicleBodyMotionComponent : public UActorComponent
{
    KP_CLASS(UVehicleBodyMotionComponent, UActorComponent)

public:
    UVehicleBodyMotionComponent();

    UStaticMeshComponent* ChassisMesh = nullptr;
    USorvoVanMovementComponent* VanMovement = nullptr;
    UVehicleSuspensionComponent* Suspension = nullptr;
    UStaticMeshComponent* BodyVisual = nullptr;

    bool bEnableBodyMotion = true;
    float SquashAtFullLoadCm = 10.f;
    float MaxSquashCm = 14.f;
    float SquashResponseSpeed = 3.f;
    float RollDegreesPerG = 6.f;
    float LoadedRollMultiplier = 1.6f;
    float MaxRollDegrees = 3.5f;
    float PitchDegreesPerG = 4.f;
    float LoadedPitchMultiplier = 1.4f;
    float MaxPitchDegrees = 2.f;
    float BodyResponseFrequency = 7.f;
    float BodyDampingRatio = 0.6f;
    float AccelerationSmoothingSpeed = 8.f;
    float MaxAccelerationG = 1.2f;
    float PivotHeightOffsetCm = 20.f;

    void Initialize(UStaticMeshComponent* InChassisMesh, USorvoVanMovementComponent* InMovement,
                    UVehicleSuspensionComponent* InSuspension);
    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    UStaticMeshComponent* GetBodyVisual() const { return BodyVisual; }
    float GetCurrentSquashCm() const { return SquashCm; }
    float GetCurrentRollDegrees() const { return RollDegrees; }
    float GetCurrentPitchDegrees() const { return PitchDegrees; }
    float GetLoadFraction() const;
    float GetRollTargetDegrees() const { return RollTarget; }
    float GetPitchTargetDegrees() const { return PitchTarget; }
    // The roll and pitch targets for smoothed sideways and forward accelerations (cm/s^2) at a payload share.
    void ComputeTargets(float SidewaysAccel, float ForwardAccel, float PayloadShare, float& OutRoll, float& OutPitch) const;

private:
    void SetupBodyVisual();
    void SyncBodyVisualMaterials();
    static bool HasWheelOrCollision(const USceneComponent* Component);

    FVector Pivot = FVector::ZeroVector;
    float PreviousForwardSpeed = 0.f;
    bool bHasPreviousSpeed = false;
    float ForwardAccelSmoothed = 0.f;
    float SidewaysAccelSmoothed = 0.f;
    float SquashCm = 0.f;
    float AppliedSquashCm = -1.f;
    float RollDegrees = 0.f;
    float RollRate = 0.f;
    float PitchDegrees = 0.f;
    float PitchRate = 0.f;
    float RollTarget = 0.f;
    float PitchTarget = 0.f;
};
