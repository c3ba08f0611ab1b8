#pragma once
// What the game's driving model builds on: a wheel's cast from its suspension point along the
// suspension direction, as a line (radius 0) or a sphere of the wheel's radius.
#include "Engine/Core/Math/Vector.h"
#include "Engine/Physics/CollisionTypes.h"

class UWorld;
class AActor;
class UPrimitiveComponent;
class UPhysicalMaterial;

struct FWheelContact
{
    bool bInContact = false;
    // Where the tyre meets the ground, the ground's normal there, and the wheel centre's travel from
    // the suspension point (0..Length) when it touches.
    FVector ContactPoint = FVector::ZeroVector;
    FVector ContactNormal = FVector::UpVector;
    FVector WheelCentre = FVector::ZeroVector;
    float Distance = 0.f;
    UPhysicalMaterial* PhysMaterial = nullptr;
    UPrimitiveComponent* Component = nullptr;
    AActor* Actor = nullptr;
};

struct FPhysicsVehiclePrimitives
{
    // Casts from Start along Direction (normalised here) for Length. Ignores IgnoreActor (the vehicle).
    // False, with Out.bInContact false, when nothing is within reach.
    static bool CastWheel(const UWorld* World, const FVector& Start, const FVector& Direction, float Length, float Radius,
                          const AActor* IgnoreActor, FWheelContact& Out, ECollisionChannel Channel = ECC_Visibility);
};
