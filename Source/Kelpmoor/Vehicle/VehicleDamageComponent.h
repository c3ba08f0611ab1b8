#pragma once
// The vehicle's body damage in three tiers, raised by collisions.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"
#include "Kelpmoor/Types/FleetRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnVehicleDamageChanged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnVehicleDamageApplied, const FVehicleDamageState&, NewState,
                                               const FVehicleDamageState&, Added, float, ImpactSpeedKmh);

class UVehicleDamageComponent : public UActorComponent
{
    KP_CLASS(UVehicleDamageComponent, UActorComponent)

public:
    // Fired after a collision changed the damage.
    FOnVehicleDamageApplied OnDamageApplied;
    // Fired after every change of the state.
    FOnVehicleDamageChanged OnDamageChanged;

    const FVehicleDamageState& GetDamageState() const { return DamageState; }
    // Restores a stored state (fleet, save), clamped as the fleet stores it.
    void SetDamageState(const FVehicleDamageState& State);
    // Impacts do no damage until max(the current end, now + Seconds) of world time.
    void SuppressDamageFor(float Seconds);
    bool IsDamageSuppressed() const;
    // Adds a collision's damage (each tier kept within 0..1) and announces it when anything changed.
    void ApplyCollisionDamage(const FVehicleDamageState& Added, float ImpactSpeedKmh);

protected:
    FVehicleDamageState DamageState;
    double DamageSuppressedUntil = -1.0;
};
