#pragma once
// Couples the vehicle's trailer (a mesh tagged "Trailer") as its own physics body on a limited ball joint
// at the tractor's fifth wheel, rolls it on seven-ray wheels with spring, grip, rolling-resistance and brake
// forces, animates its wheels, and tells container haulage where a container sits on it.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Physics/CollisionTypes.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"

class UPhysicsConstraintComponent;
class UStaticMeshComponent;

class UTrailerHitchComponent : public UActorComponent
{
    KP_CLASS(UTrailerHitchComponent, UActorComponent)

public:
    UTrailerHitchComponent();

    FName HitchSocketName = FName(TEXT("FifthWheel"));
    FName ContainerSocketName = FName(TEXT("ContainerMount"));
    float TrailerMassKg = 3500.f;
    float MaxArticulationDegrees = 75.f;
    float MaxPitchDegrees = 12.f;
    float MaxRollDegrees = 5.f;
    float TrailerAngularDamping = 0.8f;
    float TrailerLinearDamping = 0.05f;
    float SuspensionTravel = 20.f;
    float SuspensionRaiseAboveRest = 15.f;
    float RestSagCm = 6.f;
    float DampingRatio = 0.65f;
    float SettleSeconds = 1.5f;
    float SettleDampingRatio = 1.1f;
    float LateralGripPerSecond = 6.f;
    float RollingResistancePerSecond = 0.05f;
    float TrailerBrakeDeceleration = 450.f;
    ECollisionChannel GroundTraceChannel = ECC_WorldStatic;
    float WheelDroopInterpSpeed = 14.f;
    bool bInvertWheelSpin = false;
    float ResnapDistance = 150.f;
    UStaticMeshComponent* TractorMesh = nullptr;
    UStaticMeshComponent* TrailerMesh = nullptr;
    UPhysicsConstraintComponent* HitchConstraint = nullptr;
    TArray<FTrailerWheel> Wheels;

    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    UStaticMeshComponent* GetTrailerMesh() const;
    bool IsTrailerPresent() const;
    bool IsTrailerCoupled() const { return bCoupled; }
    float GetArticulationDegrees() const;
    bool GetContainerMountTransform(FTransform& OutTransform) const;
    // Hides an optional trailer that the fleet has not attached (and shows it again once it is).
    void RefreshOptionalTrailer();
    // The pawn's trailer flag changed.
    void SetOptionalTrailerVisible(bool bVisible) { RefreshOptionalTrailer(); }
    static float ClampPhysicsDeltaTime(float Seconds);

    // Per-wheel spring stiffness and damping of a trailer of MassKg on WheelCount wheels (gravity GravityZ).
    static void ComputeWheelSpring(float MassKg, int32 WheelCount, float GravityZ, float RestSag, float Ratio, float& OutStiffness,
                                   float& OutDamping);
    // Radius of a trailer wheel from its mesh's bounds and scale: at least 5, or 50 without a mesh.
    static float WheelRadiusFromBounds(bool bHasMesh, float BoundsRadius, float Scale);
    // The braking trailer's acceleration along its forward axis (cm/s², against ForwardSpeed): at most
    // MaxDeceleration on full grip with every wheel on the ground, scaled by the grip and the grounded share.
    static float BrakeAcceleration(float ForwardSpeed, float DeltaTime, float Grip, float GroundedShare, float MaxDeceleration);
    float GetWheelStiffness() const { return WheelStiffness; }
    float GetWheelDamping() const { return WheelDamping; }
    bool HasGivenUp() const { return bGivenUp; }

private:
    UStaticMeshComponent* FindTrailerMesh();
    void CoupleTrailer();
    void SnapTrailerToHitch();
    void ApplyTrailerWheelForces(float DeltaTime);
    void AnimateTrailerWheels(float DeltaTime);

    bool bCoupled = false;
    bool bGivenUp = false;
    double SettleUntil = 0.0;
    float WheelStiffness = 0.f;
    float WheelDamping = 0.f;
};
