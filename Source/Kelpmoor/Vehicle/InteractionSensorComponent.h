#pragma once
// The sphere sensor every "press F" point of the vehicle builds on, and the collection component too: keeps
// the target actors inside its sphere, filtered by class and by a test subclasses may replace, tells the
// subclass when that list changes, and finds the nearest target that passes a caller's test.
#include <limits>

#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Physics/SphereComponent.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnInteractionPromptChanged, bool, bVisible, const FText&, PromptText);

struct FHitResult;

class UInteractionSensorComponent : public USphereComponent
{
    KP_CLASS(UInteractionSensorComponent, USphereComponent)

public:
    UInteractionSensorComponent();

    // An actor must be of this class (or derive from it) to be tracked by the base filter; none tracks nothing.
    TSubclassOf<AActor> TrackedActorClass;
    // The candidates inside the sphere; each actor once, in the order they were added.
    TArray<AActor*> TrackedActors;

    // Forgets the cached prompt state and publishes the current one again.
    virtual void ResetPrompt() {}
    // After one or more actors were added to or removed from TrackedActors.
    virtual void OnTrackedActorsChanged() {}
    // The actor has just left the sphere (before OnTrackedActorsChanged).
    virtual void OnTrackedActorRemoved(AActor* Actor) {}
    // The candidate filter: a live actor of TrackedActorClass.
    virtual bool IsTrackableActor(AActor* Actor) const;

    // Re-announces the component's current prompt to whoever just bound to it; the sensor itself has none.
    virtual void RefreshPrompt() {}

    void BeginPlay() override;

    void HandleSensorBeginOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                                  UPrimitiveComponent* OtherComp, int32 OtherBodyIndex, bool bFromSweep,
                                  const FHitResult& SweepResult);
    void HandleSensorEndOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                                UPrimitiveComponent* OtherComp, int32 OtherBodyIndex);

    // The nearest tracked live actor for which SkipPredicate(Actor) is false; null when none. Among equal
    // distances the one tracked first wins.
    template <typename PredicateT>
    AActor* FindNearestCandidate(const PredicateT& SkipPredicate) const
    {
        const FVector Here = GetComponentLocation();
        AActor* Best = nullptr;
        float BestDistSq = std::numeric_limits<float>::max();
        for (AActor* Actor : TrackedActors)
        {
            if (IsSensorActorGone(Actor) || SkipPredicate(Actor)) continue;
            const USceneComponent* Root = Actor->GetRootComponent();
            const FVector There = Root ? Root->GetComponentLocation() : FVector(0.0, 0.0, 0.0);
            const float DistSq = float(FVector::DistSquared(Here, There));
            if (DistSq < BestDistSq)
            {
                BestDistSq = DistSq;
                Best = Actor;
            }
        }
        return Best;
    }
    // Removes every entry that is null or pending destruction; true when any was removed.
    bool PruneTrackedActors();
    // At least one tracked entry is alive.
    bool HasTrackedActor() const;

    // Null, marked for destruction or garbage.
    static bool IsSensorActorGone(const AActor* Actor)
    {
        return !Actor || !IsValid(Actor) || Actor->IsActorBeingDestroyed();
    }
};
