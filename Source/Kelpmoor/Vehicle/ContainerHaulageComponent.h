#pragma once
// The vehicle side of container haulage: a sensor that tracks haulable bays and haulage destinations,
// picks the prompt the driver sees, hitches on the interact key, carries the container on the body or the
// trailer with a short blend-in and a springy bounce, runs the timed delivery and marks the destination on
// the ground. Jobs, eligibility, borrowing and payment belong to the container haulage subsystem.
#include "Engine/Core/Math/Rotator.h"
#include "Kelpmoor/Vehicle/InteractionPromptComponent.h"

class ADeliveryZoneHighlight;
class AHauledContainer;
class AHaulageDestination;
class ASorvoVanPawn;
class AWasteDropOffPointBase;
class UContainerHaulageSubsystem;
class UStaticMeshComponent;
class UTrailerHitchComponent;

KP_ENUM(EHaulageAction, uint8, None, Info, Hitch, Deliver, Borrow)

// One decision of the haulage prompt (made afresh each time, never stored).
struct FHaulagePrompt
{
    EHaulageAction Action = EHaulageAction::None;
    FText Text;
    AWasteDropOffPointBase* Source = nullptr;
    AHaulageDestination* Destination = nullptr;
    // Smaller wins.
    int32 Priority = 3;
    float Score = 0.f;
};

class UContainerHaulageComponent : public UInteractionPromptComponent
{
    KP_CLASS(UContainerHaulageComponent, UInteractionPromptComponent)

public:
    UContainerHaulageComponent();

    // Where the container's carry point sits in the body's space when there is no trailer.
    FVector HauledContainerOffset = FVector(-60.0, 0.0, 250.0);
    // Seconds the container takes to glide from its bay onto the truck.
    float HitchBlendSeconds = 0.7f;
    // Greatest horizontal distance from the rear hitch point to the container for hitching, cm.
    float RearHitchReachCm = 340.f;
    // Greatest angle between the truck's rear and the direction to the container.
    float MaxRearHitchAngleDegrees = 35.f;
    // Containers hitch from the back of the truck (the sensor moves to the rear hitch point).
    bool bRequireRearHitch = true;
    // The container's vertical spring: natural frequency (per second) and damping ratio.
    float ContainerBounceFrequency = 16.f;
    float ContainerBounceDamping = 0.35f;
    // Highest the container may lift off its seat (0 or less: no bounce) and deepest it may press in, cm.
    float MaxContainerLiftCm = 4.f;
    float MaxContainerPressCm = 1.f;
    // Score margin before the prompt's focus moves to another container.
    float FocusSwitchMarginCm = 250.f;
    AHauledContainer* HauledContainer = nullptr;
    AHaulageDestination* ActiveDeliveryDestination = nullptr;
    ADeliveryZoneHighlight* DeliveryHighlight = nullptr;

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    // Sensor operations.
    void RefreshPrompt() override { ResetPrompt(); }
    void ResetPrompt();
    void OnTrackedActorsChanged() override;
    void OnTrackedActorRemoved(AActor* Actor) override;
    bool IsTrackableActor(const AActor* Actor) const override;

    // The vehicle can carry containers itself (or is the current borrowed truck).
    bool IsHaulageTruck() const;
    bool IsHitched() const { return HitchedJobId != 0; }
    int32 GetHitchedJobId() const { return HitchedJobId; }
    bool IsDelivering() const { return bDelivering; }
    float GetDeliveryElapsed() const { return DeliveryElapsed; }
    // World position of the rear hitch point (the sensor's own without one).
    FVector GetRearHitchPoint() const;
    // The interact key; true when the press was used.
    bool TryPerformAction();
    // Called by the container haulage subsystem once the job is in transit.
    void AttachContainer(AWasteDropOffPointBase* Source, int32 JobId, float TowedLoadKg);
    // Drops the carried container (delivered, reset, abandoned, truck handed back, bay gone).
    void ReleaseContainer();
    // Puts the sensor at the rear of the truck or its trailer.
    void RefreshHitchPoint();

    // The prompt as things stand now.
    FHaulagePrompt GetActionPrompt();
    FHaulagePrompt GetBayPrompt(AWasteDropOffPointBase* Bay) const;
    float AlignmentScore(const AWasteDropOffPointBase* Bay) const;
    bool IsRearLinedUp(const AWasteDropOffPointBase* Bay, FText& OutReason) const;
    UStaticMeshComponent* GetHitchMesh() const;
    UTrailerHitchComponent* GetTrailerHitch() const;
    AWasteDropOffPointBase* GetFocusedSource() const { return FocusedSource.Get(); }
    bool HasHitchPoint() const { return bHasHitchPoint; }
    FVector GetHitchPointLocal() const { return HitchPointLocal; }
    float GetBounceOffsetCm() const { return BounceOffsetCm; }

private:
    UContainerHaulageSubsystem* GetHaulageSubsystem() const;
    ASorvoVanPawn* GetVan() const;
    FHaulagePrompt GetDeliveryPrompt() const;
    void UpdateCarriedContainer(float DeltaTime);
    void UpdateDeliveryHighlight();
    void UpdatePrompt();
    void CancelDelivery();
    void BroadcastRefusal(const FString& Reason) const;
    void DestroyHighlight();

    TWeakObjectPtr<AWasteDropOffPointBase> FocusedSource;
    int32 HitchedJobId = 0;
    FVector ContainerSpawnLocation = FVector(0.0, 0.0, 0.0);
    FRotator ContainerSpawnRotation = FRotator(0.0, 0.0, 0.0);
    float HitchBlendElapsed = 0.f;
    FVector HitchPointLocal = FVector(0.0, 0.0, 0.0);
    bool bHasHitchPoint = false;
    TWeakObjectPtr<USceneComponent> HomeAttachParent;
    bool bHomeAttachParentKnown = false;
    float BounceOffsetCm = 0.f;
    float BounceVelocity = 0.f;
    FVector LastTargetLocation = FVector(0.0, 0.0, 0.0);
    float LastUpVelocity = 0.f;
    int32 MotionSamples = 0;
    bool bDelivering = false;
    float DeliveryElapsed = 0.f;
};
