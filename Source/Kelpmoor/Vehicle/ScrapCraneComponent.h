#pragma once
// Turns a vehicle into a tracked scrap crane: the slewing upper works follow the camera, the grab key sends the
// grapple out to the point aimed at, down to the ground, closes the jaws on what is in reach and lifts it; the
// next press lets go: ordinary items go into the cargo, a scrapyard's stock to its yard. The crane is built from
// the vehicle's own mesh components, found by their tags, so one component serves any crane model.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/ActorComponent.h"
#include "Engine/Input/Key.h"

class ACollectibleItem;
class AKelpmoorPlayerController;
class APlayerController;
class UBoxComponent;
class UMaterialInstanceDynamic;
class USceneComponent;
class UStaticMeshComponent;

KP_ENUM(EScrapCraneArmState, uint8, Carry, Lowering, Closing, Raising, Holding, Releasing)

class UScrapCraneComponent : public UActorComponent
{
    KP_CLASS(UScrapCraneComponent, UActorComponent)

public:
    UScrapCraneComponent();

    FKey GrabKey;
    FKey GamepadGrabKey;
    // Top speed cap given to the vehicle's movement.
    float MaxSpeedMph = 4.f;
    float SlewSpeedDegPerSec = 24.f;
    // Within this many degrees of the aim the slewing slows down.
    float SlewEaseDegrees = 20.f;
    // The carry pose of the grapple pivot, cm.
    float CarryReachCm = 620.f;
    float CarryHeightCm = 430.f;
    float MinGrabReachCm = 380.f;
    float MaxGrabReachCm = 960.f;
    // Grab reach when nothing is aimed at.
    float DefaultGrabReachCm = 700.f;
    // The grab point stops this far above the ground.
    float GroundClearanceCm = 8.f;
    float ArmSpeedCmPerSec = 170.f;
    // Boom pitch range and stick pitch relative to the boom, degrees (minimum, maximum).
    FVector2D BoomPitchLimits = FVector2D(-25.0, 78.0);
    FVector2D StickPitchLimits = FVector2D(-165.0, -20.0);
    float JawOpenDegrees = 38.f;
    float JawClosedDegrees = 0.f;
    float JawSpeedDegPerSec = 55.f;
    float GrabRadiusCm = 320.f;
    FName TreadScrollParameter = FName(TEXT("TreadScroll"));
    // Track travel per unit of tread scroll, cm.
    float TreadShoePitchCm = 19.0087f;
    bool bInvertTreadDirection = false;
    bool bAddUpperCollision = true;
    FVector UpperCollisionCenterCm = FVector(0.0, 0.0, 228.0);
    FVector UpperCollisionExtentCm = FVector(205.0, 140.0, 118.0);
    UStaticMeshComponent* ChassisMesh = nullptr;
    UBoxComponent* UpperCollider = nullptr;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    EScrapCraneArmState GetArmState() const { return ArmState; }
    int32 GetHeldItemCount() const { return HeldItems.Num(); }
    bool IsArmBusy() const { return ArmState != EScrapCraneArmState::Carry && ArmState != EScrapCraneArmState::Holding; }
    bool StartGrab();
    bool StartRelease();
    // What a press of the grab key does now.
    void HandleGrabPressed();

    // The grab point for the camera's view: reach along the slew, height above the ground below it.
    FVector2D ComputeAimTarget() const;
    FVector2D ComputeAimTargetFrom(const FVector& CameraLocation, const FVector& ViewDirection) const;
    // The ground's height under a point of the slew's frame, in that frame, kept near the chassis.
    double GroundHeightAt(const FVector& SlewPoint) const;
    bool IsRigReady() const { return bRigReady; }
    FVector2D GetCurrentPose() const { return CurrentPose; }
    FVector2D GetTargetPose() const { return TargetPose; }
    float GetJawAngle() const { return JawAngle; }
    float GetSlewYaw() const { return SlewYaw; }
    double GetGrabDepth() const { return GrabDepth; }
    FText GetPromptText() const;
    USceneComponent* GetGrapplePivot() const { return GrapplePivot.Get(); }
    // Items now in the grapple, in the order they were caught.
    TArray<ACollectibleItem*> GetHeldItems() const;
    float GetTrackScroll(int32 Index) const { return Tracks.IsValidIndex(Index) ? Tracks[Index].ScrollOffset : 0.f; }

private:
    struct FCraneTrack
    {
        TWeakObjectPtr<UStaticMeshComponent> Mesh;
        UMaterialInstanceDynamic* Material = nullptr;
        float ScrollOffset = 0.f;
    };
    struct FCraneCylinder
    {
        TWeakObjectPtr<USceneComponent> Barrel;
        TWeakObjectPtr<USceneComponent> Rod;
    };
    struct FCraneHeldItem
    {
        TWeakObjectPtr<ACollectibleItem> Item;
        bool bWasSimulatingPhysics = false;
    };

    void BuildRig();
    void UpdateSlew(float DeltaTime);
    void UpdateArmMotion(float DeltaTime);
    void ApplyArmPose();
    void GrabItems();
    void ReleaseHeldItems(bool bCollect);
    void UpdatePrompt();
    void EnsureUpperCollision();
    void UpdateTreads(float DeltaTime);
    void UpdateCylinders();
    APlayerController* GetPlayerController() const;

    TWeakObjectPtr<USceneComponent> SlewPivot;
    TWeakObjectPtr<USceneComponent> BoomPivot;
    TWeakObjectPtr<USceneComponent> StickPivot;
    TWeakObjectPtr<USceneComponent> GrapplePivot;
    TArray<TWeakObjectPtr<USceneComponent>> Jaws;
    TArray<float> JawYaw;
    TArray<FCraneTrack> Tracks;
    TArray<FCraneCylinder> Cylinders;
    TArray<FCraneHeldItem> HeldItems;
    bool bGrabClosed = false;
    TWeakObjectPtr<AKelpmoorPlayerController> PromptController;
    bool bPromptVisible = false;
    bool bPromptIsDrop = false;
    FVector BoomPivotOffset = FVector(95.0, 38.0, 105.0);
    double BoomLength = 600.0;
    double BoomSocketAngle = 0.0;
    double StickLength = 440.0;
    double StickSocketAngle = 0.0;
    double GrabDepth = 180.0;
    EScrapCraneArmState ArmState = EScrapCraneArmState::Carry;
    FVector2D CurrentPose = FVector2D(0.0, 0.0);
    FVector2D TargetPose = FVector2D(0.0, 0.0);
    float JawAngle = 0.f;
    float SlewYaw = 0.f;
    bool bRigReady = false;
};
