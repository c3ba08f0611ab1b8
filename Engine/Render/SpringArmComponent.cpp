/*
 * Places the far end of an arm behind the component and publishes it as a socket for children.
 * Each tick UpdateDesiredArmLocation finds the rotation and origin, applies lag, steps back by the
 * arm length, and shortens the arm if the sweep is blocked. The result is kept relative to the
 * component, which is the form GetSocketLocalTransform returns. The previous rotation and origin
 * carry the lag from one update to the next.
 */
#include "Engine/Render/SpringArmComponent.h"
#include "Engine/Core/App.h"

#include "Engine/Framework/Actor.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"
#include "Engine/Physics/HitResult.h"

KP_IMPLEMENT_CLASS(USpringArmComponent)

const FName USpringArmComponent::SocketName(TEXT("SpringEndpoint"));

USpringArmComponent::USpringArmComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    // Ticks after physics so the arm follows where bodies ended up this frame.
    PrimaryComponentTick.TickGroup = TG_PostPhysics;
}

FRotator USpringArmComponent::GetTargetRotation() const
{
    FRotator Desired = GetComponentRotation();
    if (bUsePawnControlRotation)
        if (const APawn* Pawn = Cast<APawn>(GetOwner()); Pawn && Pawn->GetController())
        {
            const FRotator Control = Pawn->GetControlRotation();
            if (bInheritPitch) Desired.Pitch = Control.Pitch;
            if (bInheritYaw) Desired.Yaw = Control.Yaw;
            if (bInheritRoll) Desired.Roll = Control.Roll;
            // With a controller, axes that are not inherited keep the component's world rotation
            // and the relative angles below are not used.
            return Desired;
        }
    // Axes not inherited keep the arm's own relative angle in world space.
    if (!IsUsingAbsoluteRotation())
    {
        const FRotator Relative = GetRelativeRotation();
        if (!bInheritPitch) Desired.Pitch = Relative.Pitch;
        if (!bInheritYaw) Desired.Yaw = Relative.Yaw;
        if (!bInheritRoll) Desired.Roll = Relative.Roll;
    }
    return Desired;
}

void USpringArmComponent::UpdateDesiredArmLocation(bool bDoTrace, bool bDoLocationLag, bool bDoRotationLag, float DeltaTime)
{
    FRotator DesiredRot = GetTargetRotation();
    // Without a previous pose there is nothing to lag from, so the first update snaps to the
    // target.
    if (bDoRotationLag && bHasPrevious)
        DesiredRot = FMath::RInterpTo(PreviousDesiredRot, DesiredRot, DeltaTime, CameraRotationLagSpeed);
    PreviousDesiredRot = DesiredRot;

    const FVector ArmOrigin = GetComponentLocation() + TargetOffset;
    FVector DesiredLoc = ArmOrigin;
    if (bDoLocationLag && bHasPrevious)
    {
        DesiredLoc = FMath::VInterpTo(PreviousDesiredLoc, ArmOrigin, DeltaTime, CameraLagSpeed);
        // Limits the trail: with a maximum of 50, an origin lagging 80 behind is pulled to 50 on
        // the same line.
        if (CameraLagMaxDistance > 0.f && (DesiredLoc - ArmOrigin).SizeSquared() > FMath::Square(double(CameraLagMaxDistance)))
            DesiredLoc = ArmOrigin + (DesiredLoc - ArmOrigin).GetClampedToMaxSize(CameraLagMaxDistance);
    }
    PreviousArmOrigin = ArmOrigin;
    // Saved before the arm length and socket offset are added, so location lag smooths only the
    // arm's origin and a collision never feeds into it.
    PreviousDesiredLoc = DesiredLoc;
    bHasPrevious = true;

    // With zero rotation and a length of 300, the end lies at X = -300 from the origin.
    DesiredLoc -= DesiredRot.Vector() * double(TargetArmLength);
    DesiredLoc += DesiredRot.RotateVector(SocketOffset);
    UnfixedCameraPosition = DesiredLoc;

    FVector ResultLoc = DesiredLoc;
    bIsCameraFixed = false;
    UWorld* World = GetWorld();
    // Nothing to keep out of the walls when nothing is ever drawn.
    if (bDoTrace && TargetArmLength != 0.f && World && FApp::CanEverRender())
    {
        FCollisionQueryParams Params(FName(TEXT("SpringArm")), false, GetOwner());
        FHitResult Hit;
        // The sweep starts at the true origin rather than the lagged one.
        if (World->SweepSingleByChannel(Hit, ArmOrigin, DesiredLoc, FQuat::Identity, ProbeChannel, FCollisionShape::MakeSphere(ProbeSize), Params) &&
            Hit.bBlockingHit)
        {
            ResultLoc = Hit.Location;
            bIsCameraFixed = true;
        }
    }

    const FTransform WorldCamera(DesiredRot, ResultLoc);
    // Stored relative to the component, since socket transforms are local.
    const FTransform RelativeCamera = WorldCamera.GetRelativeTransform(GetComponentTransform());
    RelativeSocketLocation = RelativeCamera.GetLocation();
    RelativeSocketRotation = RelativeCamera.GetRotation();

    // Children are refreshed only after the new socket values are stored; earlier, they would be
    // placed by the old ones.
    for (USceneComponent* Child : GetAttachChildren())
        if (Child)
            Child->UpdateComponentToWorld();
}

void USpringArmComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    UpdateDesiredArmLocation(bDoCollisionTest, bEnableCameraLag, bEnableCameraRotationLag, DeltaTime);
}

bool USpringArmComponent::GetSocketLocalTransform(FName InSocketName, FTransform& OutLocalTransform) const
{
    if (InSocketName != SocketName)
        return false;
    OutLocalTransform = FTransform(RelativeSocketRotation, RelativeSocketLocation);
    return true;
}

void USpringArmComponent::OnRegister()
{
    Super::OnRegister();
    // Forgets the old pose, so a component registered again does not glide in from where it last
    // was.
    bHasPrevious = false;
    UpdateDesiredArmLocation(false, false, false, 0.f);
}
