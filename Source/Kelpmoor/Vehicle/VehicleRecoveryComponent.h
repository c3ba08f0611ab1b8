#pragma once
// Puts a stuck or overturned vehicle back on its wheels: the player's reset with its cooldown, and the
// placement other systems use to move a vehicle.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/ActorComponent.h"

class UStaticMeshComponent;
class UVehicleSuspensionComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnVehicleRecoveryTriggered, float, MoneyCost, float, TimeCostSeconds);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnVehicleRecovered);

class UVehicleRecoveryComponent : public UActorComponent
{
    KP_CLASS(UVehicleRecoveryComponent, UActorComponent)

public:
    FOnVehicleRecoveryTriggered OnRecoveryTriggered;
    FOnVehicleRecovered OnRecovered;
    UStaticMeshComponent* ChassisMesh = nullptr;
    UVehicleSuspensionComponent* Suspension = nullptr;

    float RecoveryCostMoney = 250.f;
    float RecoveryTimeCostSeconds = 30.f;
    float RecoveryTraceHeight = 1000.f;
    float RecoveryGroundClearance = 50.f;
    float ResetCooldownSeconds = 5.f;

    void Initialize(UStaticMeshComponent* InChassisMesh, UVehicleSuspensionComponent* InSuspension);
    // max(cooldown - (real now - last reset), 0); 0 without a world.
    float GetResetCooldownRemaining() const;
    // The player's reset: false without a body or world, or while the cooldown runs; else the vehicle is
    // set upright where it stands and the cooldown restarts.
    bool TryRecoverVehicle();
    // Sets the body down upright (yaw kept) on the ground under Location, at rest.
    void PlaceVehicle(const FVector& Location, const FRotator& Rotation);
    // With a chassis: PlaceVehicle at the transform's location and rotation.
    void TeleportVehicle(const FTransform& TargetTransform);
    // A spot on world-static ground near Location facing Direction (flattened; world X when zero); false
    // without a world, a chassis or ground within reach below.
    bool FindClearSpotNear(const FVector& Location, const FVector& Direction, FTransform& OutTransform) const;

private:
    double LastResetRealSeconds = -1e9;
};
