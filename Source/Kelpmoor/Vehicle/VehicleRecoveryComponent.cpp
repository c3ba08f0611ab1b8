#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"

#include "Engine/Framework/Actor.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"

KP_BEGIN_CLASS(UVehicleRecoveryComponent)
KP_PROPERTY(RecoveryCostMoney, Editable)
KP_PROPERTY(RecoveryTimeCostSeconds, Editable)
KP_PROPERTY(RecoveryTraceHeight, Editable)
KP_PROPERTY(RecoveryGroundClearance, Editable)
KP_PROPERTY(ResetCooldownSeconds, Editable)
KP_END_CLASS()

void UVehicleRecoveryComponent::Initialize(UStaticMeshComponent* InChassisMesh, UVehicleSuspensionComponent* InSuspension)
{
    ChassisMesh = InChassisMesh;
    Suspension = InSuspension;
}

float UVehicleRecoveryComponent::GetResetCooldownRemaining() const
{
    const UWorld* World = GetWorld();
    if (!World) return 0.f;
    return FMath::Max(ResetCooldownSeconds - float(World->GetRealTimeSeconds() - LastResetRealSeconds), 0.f);
}

bool UVehicleRecoveryComponent::TryRecoverVehicle()
{
    const UWorld* World = GetWorld();
    if (!ChassisMesh || !World || GetResetCooldownRemaining() > 0.f) return false;
    OnRecoveryTriggered.Broadcast(RecoveryCostMoney, RecoveryTimeCostSeconds);
    LastResetRealSeconds = World->GetRealTimeSeconds();
    PlaceVehicle(ChassisMesh->GetComponentLocation(), FRotator(0.0, ChassisMesh->GetComponentRotation().Yaw, 0.0));
    OnRecovered.Broadcast();
    return true;
}

void UVehicleRecoveryComponent::PlaceVehicle(const FVector& Location, const FRotator& Rotation)
{
    const UWorld* World = GetWorld();
    if (!ChassisMesh || !World) return;
    double GroundZ = Location.Z;
    FHitResult Hit;
    FCollisionQueryParams Params(FName("VehicleRecoveryTrace"), false, GetOwner());
    const FVector Top = Location + FVector(0.0, 0.0, RecoveryTraceHeight * 0.5);
    if (World->LineTraceSingleByChannel(Hit, Top, Top - FVector(0.0, 0.0, RecoveryTraceHeight * 1.5), ECC_WorldStatic, Params))
        GroundZ = Hit.ImpactPoint.Z;
    // The body's lowest point sits the clearance above the ground.
    double Bottom = -100.0;
    if (const UStaticMesh* Mesh = ChassisMesh->GetStaticMesh()) Bottom = Mesh->GetBounds().Min.Z;
    const double Lift = RecoveryGroundClearance - Bottom * ChassisMesh->GetComponentScale().Z;
    ChassisMesh->SetWorldLocationAndRotation(FVector(Location.X, Location.Y, GroundZ + Lift), FRotator(0.0, Rotation.Yaw, 0.0), false,
                                             nullptr, ETeleportType::ResetPhysics);
    ChassisMesh->SetPhysicsLinearVelocity(FVector::ZeroVector);
    ChassisMesh->SetPhysicsAngularVelocityInDegrees(FVector::ZeroVector);
}

void UVehicleRecoveryComponent::TeleportVehicle(const FTransform& TargetTransform)
{
    if (!ChassisMesh) return;
    PlaceVehicle(TargetTransform.GetLocation(), TargetTransform.Rotator());
}

bool UVehicleRecoveryComponent::FindClearSpotNear(const FVector& Location, const FVector& Direction, FTransform& OutTransform) const
{
    const UWorld* World = GetWorld();
    if (!ChassisMesh || !World) return false;
    FVector Heading(Direction.X, Direction.Y, 0.0);
    Heading = Heading.IsNearlyZero() ? FVector(1.0, 0.0, 0.0) : Heading.GetSafeNormal();
    FHitResult Hit;
    FCollisionQueryParams Params(FName("VehicleRecoveryTrace"), false, GetOwner());
    const FVector Top = Location + FVector(0.0, 0.0, RecoveryTraceHeight * 0.5);
    if (!World->LineTraceSingleByChannel(Hit, Top, Top - FVector(0.0, 0.0, RecoveryTraceHeight * 1.5), ECC_WorldStatic, Params))
        return false;
    OutTransform = FTransform(Heading.Rotation(), FVector(Location.X, Location.Y, Hit.ImpactPoint.Z));
    return true;
}
