#pragma once
// A lifting barrier: a cabinet, a hinged arm built to any length from segments, a sign, a mast with stays, an
// end rest and a blocker box that stops vehicles while the arm is down. It opens and closes on command, swings
// smoothly, can close itself after a delay, and never makes its blocker solid on top of a vehicle.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Framework/Actor.h"

class UBoxComponent;
class UInstancedStaticMeshComponent;
class USceneComponent;
class UStaticMeshComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnGateOpenStateChanged, bool, bIsOpen);

class AWasteCenterGate : public AActor
{
    KP_CLASS(AWasteCenterGate, AActor)

public:
    AWasteCenterGate();

    FOnGateOpenStateChanged OnGateOpenStateChanged;
    FString GateName = TEXT("Waste Center Gate");
    // Arm pitch when fully open, degrees.
    float OpenPitchDegrees = 85.f;
    // Time of a full swing; 0 or less snaps the arm to where it is going.
    float SwingDurationSeconds = 1.5f;
    // Opening starts a countdown that closes the gate.
    bool bAutoCloseAfterDelay = true;
    float AutoCloseDelaySeconds = 8.f;
    // The blocker box becomes solid while the gate is closed.
    bool bBlockWhenClosed = false;
    // Arm length, cm (at least 100).
    float ArmLengthCm = 800.f;
    bool bShowEndRest = true;

    USceneComponent* GateRoot = nullptr;
    USceneComponent* HingeMount = nullptr;
    UStaticMeshComponent* BarrierBase = nullptr;
    UStaticMeshComponent* BarrierArm = nullptr;
    UInstancedStaticMeshComponent* ArmSegments = nullptr;
    UStaticMeshComponent* ArmTip = nullptr;
    UStaticMeshComponent* ArmSign = nullptr;
    UStaticMeshComponent* ArmMast = nullptr;
    UStaticMeshComponent* ArmStayNear = nullptr;
    UStaticMeshComponent* ArmStayFar = nullptr;
    UStaticMeshComponent* EndRest = nullptr;
    UBoxComponent* Blocker = nullptr;

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void OnConstruction(const FTransform& Transform) override;

    void Open();
    virtual void Close();
    bool IsOpen() const { return bIsOpen; }
    // Rebuilds the arm for a new length (at least 100 cm).
    void SetArmLength(float LengthCm);

    // The swing: 0 closed, 1 open.
    float GetSwingFraction() const { return SwingFraction; }
    float GetTargetFraction() const { return TargetFraction; }
    // Seconds until the gate closes itself; below 0 when no countdown runs.
    float GetAutoCloseCountdown() const { return AutoCloseCountdown; }
    bool IsBlockerPending() const { return bBlockerPending; }

    // Makes the blocker solid, passable or pending as the gate's state and its box ask.
    void UpdateBlocker();

protected:
    void PlayBarrierSound();

    bool bIsOpen = false;
    float SwingFraction = 0.f;
    float TargetFraction = 0.f;
    float AutoCloseCountdown = -1.f;
    bool bBlockerPending = false;
};
