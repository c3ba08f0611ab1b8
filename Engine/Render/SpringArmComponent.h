#pragma once
// Holds its children at a distance behind its origin ("SpringEndpoint" socket), pulling in when the
// probe sphere hits something on the probe channel, with optional location and rotation lag.
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Physics/CollisionTypes.h"

class USpringArmComponent : public USceneComponent
{
    KP_CLASS(USpringArmComponent, USceneComponent)

public:
    USpringArmComponent();

    static const FName SocketName;

    float TargetArmLength = 300.f;
    // Offset at the end of the arm, in the arm's rotated space.
    FVector SocketOffset = FVector::ZeroVector;
    // Offset at the start of the arm, in world space.
    FVector TargetOffset = FVector::ZeroVector;
    float ProbeSize = 12.f;
    ECollisionChannel ProbeChannel = ECC_Camera;
    bool bDoCollisionTest = true;
    bool bUsePawnControlRotation = false;
    bool bInheritPitch = true;
    bool bInheritYaw = true;
    bool bInheritRoll = true;
    bool bEnableCameraLag = false;
    bool bEnableCameraRotationLag = false;
    float CameraLagSpeed = 10.f;
    float CameraRotationLagSpeed = 10.f;
    // 0 lets the lag trail any distance.
    float CameraLagMaxDistance = 0.f;

    // Where the arm's end is now, in world space, and whether the probe pulled it in.
    FVector GetUnfixedCameraPosition() const { return UnfixedCameraPosition; }
    bool IsCollisionFixApplied() const { return bIsCameraFixed; }
    // Recomputes the end of the arm (run every tick; also by hand after moving the arm).
    void UpdateDesiredArmLocation(bool bDoTrace, bool bDoLocationLag, bool bDoRotationLag, float DeltaTime);
    FRotator GetTargetRotation() const;

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
    bool GetSocketLocalTransform(FName InSocketName, FTransform& OutLocalTransform) const override;
    void GetAllSocketNames(TArray<FName>& OutNames) const override { OutNames.Add(SocketName); }

protected:
    void OnRegister() override;

private:
    FVector PreviousDesiredLoc = FVector::ZeroVector;
    FVector PreviousArmOrigin = FVector::ZeroVector;
    FRotator PreviousDesiredRot = FRotator::ZeroRotator;
    FVector RelativeSocketLocation = FVector::ZeroVector;
    FQuat RelativeSocketRotation = FQuat::Identity;
    FVector UnfixedCameraPosition = FVector::ZeroVector;
    bool bIsCameraFixed = false;
    bool bHasPrevious = false;
};
