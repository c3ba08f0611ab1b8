#include "Kelpmoor/Vehicle/VehicleDamageComponent.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/World.h"

KP_IMPLEMENT_CLASS(UVehicleDamageComponent)

void UVehicleDamageComponent::ApplyCollisionDamage(const FVehicleDamageState& Added, float ImpactSpeedKmh)
{
    if (IsDamageSuppressed())
    {
        return;
    }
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
    OnDamageChanged.Broadcast();
}

void UVehicleDamageComponent::SetDamageState(const FVehicleDamageState& State)
{
    DamageState = State.Clamped();
    OnDamageChanged.Broadcast();
}

void UVehicleDamageComponent::SuppressDamageFor(float Seconds)
{
    if (const UWorld* World = GetWorld())
    {
        DamageSuppressedUntil = FMath::Max(DamageSuppressedUntil, World->GetTimeSeconds() + Seconds);
    }
}

bool UVehicleDamageComponent::IsDamageSuppressed() const
{
    const UWorld* World = GetWorld();
    return World && World->GetTimeSeconds() < DamageSuppressedUntil;
}
