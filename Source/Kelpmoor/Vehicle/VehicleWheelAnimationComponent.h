#pragma once
// Spins the vehicle's "Wheel" parts with the road speed and turns the front pair with the steering, with
// Ackermann geometry. Remote vehicles and traffic drive it through SetExternalMotion. Purely visual.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"

class UStaticMeshComponent;
class USceneComponent;
class USorvoVanMovementComponent;

class UVehicleWheelAnimationComponent : public UActorComponent
{
    KP_CLASS(UVehicleWheelAnimationComponent, UActorComponent)

public:
    UVehicleWheelAnimationComponent();

    // The body whose "Wheel" parts turn (a traffic car passes its root).
    USceneComponent* ChassisMesh = nullptr;
    USorvoVanMovementComponent* VanMovement = nullptr;
    TArray<FVanWheelInstance> Wheels;

    float MaxVisualSteerAngleDegrees = 30.f;
    float SteeringInterpSpeed = 8.f;
    bool bUseAckermannSteering = true;
    bool bInvertRollDirection = false;
    // Used instead of measuring the wheels when above 0.
    float WheelRadiusOverride = 0.f;

    void Initialize(USceneComponent* InChassisMesh, USorvoVanMovementComponent* InMovement);
    void SetExternalMotion(float Speed, float Steering);
    // The vehicle is driven here again: the wheels follow its own driving model.
    void ClearExternalMotion() { bExternalMotion = false; }
    void BeginPlay() override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    void BuildWheelList();
    float GetTrackWidth() const { return TrackWidth; }
    float GetWheelBase() const { return WheelBase; }
    // The inner and outer front-wheel angles (degrees, signed like the base angle) for a base angle.
    void ComputeAckermann(float BaseAngleDegrees, float& OutInner, float& OutOuter) const;

private:
    void UpdateSteerAngles(float DeltaTime, float Input);

    float TrackWidth = 0.f;
    float WheelBase = 0.f;
    bool bExternalMotion = false;
    float ExternalSpeed = 0.f;
    float ExternalSteering = 0.f;
};
