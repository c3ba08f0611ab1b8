#pragma once
// The vehicle's suspension: one entry per tagged wheel of the chassis, with its ground contact.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/SceneComponent.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"

class UVehicleSuspensionComponent : public USceneComponent
{
    KP_CLASS(UVehicleSuspensionComponent, USceneComponent)

public:
    TArray<FVanSuspensionWheel> Wheels;

    // Fills Wheels from the scene components attached to Chassis that carry the tag "Wheel", giving each
    // a sphere collider "WheelCollision_<n>"; a missing chassis leaves no wheels.
    void SetupWheels(USceneComponent* Chassis);
    // Wheels whose ground-contact flag is set now.
    int32 GetGroundedWheelCount() const;
};
