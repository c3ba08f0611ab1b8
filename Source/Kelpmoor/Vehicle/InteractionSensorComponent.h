#pragma once
// The sphere sensor every "press F" point of the vehicle builds on, and the collection component too: it
// keeps the actors of one class that are inside the sphere, in the order they came in.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Templates.h"
#include "Engine/Physics/SphereComponent.h"

struct FHitResult;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnInteractionPromptChanged, bool, bVisible, const FText&, PromptText);

class UInteractionSensorComponent : public USphereComponent
{
    KP_CLASS(UInteractionSensorComponent, USphereComponent)

public:
    // The class of actor the sensor tracks; unset tracks nothing.
    TSubclassOf<AActor> TrackedActorClass;
    // The tracked actors, each at most once; an entry can be stale until the next prune.
    TArray<TWeakObjectPtr<AActor>> TrackedActors;

    void BeginPlay() override;

    // Re-announces the component's current prompt to whoever just bound to it; the sensor itself has none.
    virtual void RefreshPrompt() {}
    // The HUD's call after binding to the sensor: the prompt already due is published again.
    virtual void ResendPrompt() { RefreshPrompt(); }
    virtual void OnTrackedActorsChanged() {}
    virtual void OnTrackedActorRemoved(AActor* Actor) {}
    // Not being destroyed and of TrackedActorClass.
    virtual bool IsTrackableActor(const AActor* Actor) const;

    // The tracked actor nearest the sphere's centre that SkipPredicate does not exclude (true skips); on
    // equal distances the one tracked first. Null when none is left.
    AActor* FindNearestCandidate(const TFunction<bool(const AActor*)>& SkipPredicate) const;
    AActor* FindNearestCandidate() const;
    // Drops entries that are gone or being destroyed, keeping the order; true when any went.
    bool PruneTrackedActors();
    // At least one tracked actor is still there.
    bool HasTrackedActor() const;
    // Blocked while a menu screen is open (a sensor without an owner is not).
    bool IsBlockedByMenu() const;

    void HandleSensorBeginOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                                  int32 OtherBodyIndex, bool bFromSweep, const FHitResult& SweepResult);
    void HandleSensorEndOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor, UPrimitiveComponent* OtherComp,
                                int32 OtherBodyIndex);
};
