#pragma once
// Holds the vehicle body up and gives it grip: probes the ground under each "Wheel" part with lines shaped
// like the tyre, pushes the body up at each contact with a spring and damper, damps sideways sliding and
// pitch and roll, and builds the body's colliders (a chassis box and one sphere per wheel). Ticks before
// physics; the driving model reads how many wheels touch and the ground's average normal.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Physics/CollisionTypes.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"

class UBoxComponent;
class UPhysicalMaterial;
class UStaticMeshComponent;
class USorvoVanMovementComponent;
struct FHitResult;

class UVehicleSuspensionComponent : public UActorComponent
{
    KP_CLASS(UVehicleSuspensionComponent, UActorComponent)

public:
    UVehicleSuspensionComponent();

    UStaticMeshComponent* ChassisMesh = nullptr;
    USorvoVanMovementComponent* VanMovement = nullptr;
    UBoxComponent* ChassisCollider = nullptr;
    TArray<FVanSuspensionWheel> Wheels;

    float SuspensionTravel = 20.f;
    float SuspensionRaiseAboveRest = 15.f;
    float SpringStiffness = 260000.f;
    float SpringDamping = 13500.f;
    float MinDampingRatio = 0.75f;
    float SpawnSettleSeconds = 1.5f;
    float SettleDampingRatio = 1.1f;
    float SettleTiltDamping = 8.f;
    float LandingSettleSeconds = 0.6f;
    float MinAirborneSecondsForLandingSettle = 0.12f;
    float LateralGripCoefficient = 8000.f;
    ECollisionChannel GroundTraceChannel = ECC_WorldStatic;
    bool bWheelsFollowSuspension = true;
    float WheelDroopInterpSpeed = 14.f;
    float VisualWheelHeightOffsetCm = 0.f;
    FVector CenterOfMassOffset = FVector(0.0, 0.0, -40.0);
    float ChassisAngularDamping = 0.6f;
    float ChassisLinearDamping = 0.05f;
    float RollDampingCoefficient = 4.f;
    float PitchDampingCoefficient = 3.f;
    float ChassisBoxHeightFraction = 0.65f;

    // Stores the body and the driving model; called by the vehicle's constructor.
    void Initialize(UStaticMeshComponent* InChassisMesh, USorvoVanMovementComponent* InMovement);

    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    int32 GetGroundedWheelCount() const;
    int32 GetTotalWheelCount() const { return Wheels.Num(); }
    float GetGroundedFraction() const;
    FVector GetAverageGroundNormal() const;
    void SetSuspensionUpgradeMultipliers(float SpringStiffnessMultiplier, float SpringDampingMultiplier);
    float GetSuspensionUpgradeStiffnessMultiplier() const { return StiffnessMultiplier; }
    float GetSuspensionUpgradeDampingMultiplier() const { return DampingMultiplier; }
    void SetTyreGripMultiplier(float NewMultiplier);
    float GetTyreGripMultiplier() const { return TyreGripMultiplier; }
    // A remote vehicle's wheels: one byte per wheel in quarter centimetres of compression.
    void ApplyReplicatedWheels(const TArray<uint8>& Values, float DeltaTime);
    // World seconds until which the suspension settles with stronger damping.
    double GetSettleUntil() const { return SettleUntil; }
    bool IsSettling() const;
    // After the vehicle is placed somewhere new: settles again for SpawnSettleSeconds from now.
    void RestartSettle();

    // The step physics takes for a frame of DeltaTime: limited to the largest step the physics settings
    // allow (the sub-step time times their count with sub-stepping), at least 0.0001 s.
    static float ClampPhysicsDeltaTime(float DeltaTime);
    // The shared bounce-free material of every vehicle collider.
    static UPhysicalMaterial* GetBounceFreeMaterial();
    // Seven line probes across the tyre's profile from Start downwards; the contact's distance below the
    // rest position (0..Length), or false when nothing is within reach. Steps far above the main contact
    // (more than 0.6 r) are ignored.
    bool TraceWheel(const FVector& Start, const FVector& Down, const FVector& Along, float Radius, float Length, float& OutDistance,
                    FHitResult& OutHit) const;

    void UpdateSuspension(float DeltaTime);
    void UpdateWheelVisuals(float DeltaTime);

private:
    void SetupChassis();
    void BuildWheels();
    // Puts the body's centre of mass at its own middle plus CenterOfMassOffset, whatever colliders are welded to it.
    void PlaceCentreOfMass();
    void UpdateChassisMass();

    float StiffnessMultiplier = 1.f;
    float DampingMultiplier = 1.f;
    float TyreGripMultiplier = 1.f;
    double SettleUntil = 0.0;
    float AirborneSeconds = 0.f;
    float LastColliderMass = -1.f;
    float LastSeenBodyMass = -1.f;
    TArray<FVector> ContactPoints;
};
