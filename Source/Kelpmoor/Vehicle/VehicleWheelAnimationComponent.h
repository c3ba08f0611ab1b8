#pragma once
// Turns and steers the vehicle's visible wheels from its speed.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"

class UVehicleWheelAnimationComponent : public UActorComponent
{
    KP_CLASS(UVehicleWheelAnimationComponent, UActorComponent)

public:
    TArray<FVanWheelInstance> Wheels;
    // Degrees of steering at full lock and how fast the wheels ease towards it (per second).
    float MaxSteerDegrees = 30.f;
    float SteerEaseRate = 8.f;

    // Marks the front-most wheel on each side (by local X, side by the sign of local Y) as steered.
    void MarkSteeredWheels();
    // Spins every wheel by Speed (cm/s) x DeltaSeconds / radius, in degrees within 0..360, and eases the
    // steered wheels towards Steer (-1..1) x MaxSteerDegrees.
    void AdvanceWheels(float SpeedCmPerSecond, float Steer, float DeltaSeconds);
};
