/*
 * Turns one sweep or line trace against the world into a wheel contact record. The record is reset
 * first, so each early return leaves it saying no contact, and it is filled only after a hit.
 */
#include "Engine/Physics/PhysicsVehiclePrimitives.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/PhysicalMaterial.h"
#include "Engine/Physics/PrimitiveComponent.h"

bool FPhysicsVehiclePrimitives::CastWheel(const UWorld* World, const FVector& Start, const FVector& Direction, float Length,
                                          float Radius, const AActor* IgnoreActor, FWheelContact& Out, ECollisionChannel Channel)
{
    Out = FWheelContact();
    const FVector Dir = Direction.GetSafeNormal();
    // A zero direction stays zero after GetSafeNormal, so it is turned away here along with a
    // length of zero or less.
    if (!World || Dir.IsZero() || Length <= 0.f) return false;
    FCollisionQueryParams Params(FName("WheelCast"));
    Params.AddIgnoredActor(IgnoreActor);
    Params.bReturnPhysicalMaterial = true;
    const FVector End = Start + Dir * Length;
    FHitResult Hit;
    const bool bHit = Radius > 0.f ? World->SweepSingleByChannel(Hit, Start, End, FQuat::Identity, Channel,
                                                                 FCollisionShape::MakeSphere(Radius), Params)
                                   : World->LineTraceSingleByChannel(Hit, Start, End, Channel, Params);
    if (!bHit) return false;
    Out.bInContact = true;
    Out.ContactPoint = Hit.ImpactPoint;
    Out.ContactNormal = Hit.ImpactNormal;
    // A cast that begins inside geometry counts as fully compressed: the centre stays at Start and
    // the travel is 0.
    Out.WheelCentre = Hit.bStartPenetrating ? Start : Hit.Location;
    Out.Distance = Hit.bStartPenetrating ? 0.f : Hit.Distance;
    Out.PhysMaterial = Hit.PhysMaterial.Get();
    Out.Component = Hit.GetComponent();
    Out.Actor = Hit.GetActor();
    return true;
}
