#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"

KP_IMPLEMENT_CLASS(UVehicleDamageComponent)

void UVehicleDamageComponent::ApplyCollisionDamage(const FVehicleDamageState& Added, float ImpactSpeedKmh)
{
    FVehicleDamageState Next = DamageState;
    Next.Minor += Added.Minor;
    Next.Moderate += Added.Moderate;
    Next.Major += Added.Major;
    Next.ImpactSide = Added.ImpactSide;
    Next = Next.Clamped();

    FVehicleDamageState Applied;
    Applied.Minor = Next.Minor - DamageState.Minor;
    Applied.Moderate = Next.Moderate - DamageState.Moderate;
    Applied.Major = Next.Major - DamageState.Major;
    Applied.ImpactSide = Next.ImpactSide;
    if (Applied.Minor <= 0.f && Applied.Moderate <= 0.f && Applied.Major <= 0.f)
    {
        return;
    }
    DamageState = Next;
    OnDamageApplied.Broadcast(DamageState, Applied, ImpactSpeedKmh);
}
