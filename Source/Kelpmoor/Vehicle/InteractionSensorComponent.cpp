/*
 * Keeps weak pointers to the actors of one class that overlap the sphere: BeginPlay binds the
 * overlap events and takes in whoever is already inside, then the events keep the list current.
 * Derived classes learn of changes through the OnTrackedActorsChanged hook and pick their actor
 * with FindNearestCandidate. An entry can outlive its actor, so the searches test it before use,
 * and PruneTrackedActors removes dead ones without calling the hook, which leaves the reaction to
 * its caller.
 */
#include "Kelpmoor/Vehicle/InteractionSensorComponent.h"

#include "Engine/Framework/Actor.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Physics/HitResult.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"

#include <limits>

KP_BEGIN_CLASS(UInteractionSensorComponent)
KP_PROPERTY(TrackedActorClass, Editable)
KP_END_CLASS()

void UInteractionSensorComponent::BeginPlay()
{
    Super::BeginPlay();
    OnComponentBeginOverlap.AddDynamic(this, &UInteractionSensorComponent::HandleSensorBeginOverlap);
    OnComponentEndOverlap.AddDynamic(this, &UInteractionSensorComponent::HandleSensorEndOverlap);
    if (!TrackedActorClass) return;
    TArray<AActor*> Inside;
    GetOverlappingActors(Inside, TrackedActorClass.Get());
    bool bAdded = false;
    for (AActor* Actor : Inside)
    {
        // The duplicate test covers an actor that a begin event has already added. The hook then
        // runs once for the whole batch, not once per actor.
        if (!IsTrackableActor(Actor) || TrackedActors.Contains(TWeakObjectPtr<AActor>(Actor))) continue;
        TrackedActors.Add(Actor);
        bAdded = true;
    }
    if (bAdded) OnTrackedActorsChanged();
}

bool UInteractionSensorComponent::IsTrackableActor(const AActor* Actor) const
{
    return Actor && !Actor->IsActorBeingDestroyed() && TrackedActorClass && Actor->IsA(TrackedActorClass.Get());
}

void UInteractionSensorComponent::HandleSensorBeginOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                                                           UPrimitiveComponent* OtherComp, int32 OtherBodyIndex, bool bFromSweep,
                                                           const FHitResult& SweepResult)
{
    // An actor can enter with several components; the first one adds it and the later ones stop
    // here, so the hook fires once.
    if (!IsTrackableActor(OtherActor) || TrackedActors.Contains(TWeakObjectPtr<AActor>(OtherActor))) return;
    TrackedActors.Add(OtherActor);
    OnTrackedActorsChanged();
}

void UInteractionSensorComponent::HandleSensorEndOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                                                         UPrimitiveComponent* OtherComp, int32 OtherBodyIndex)
{
    // With no actor to look up, what can still be done is to clear out dead entries, and the hook
    // runs only if some went.
    if (!OtherActor)
    {
        if (PruneTrackedActors()) OnTrackedActorsChanged();
        return;
    }
    const int32 Index = TrackedActors.IndexOfByKey(TWeakObjectPtr<AActor>(OtherActor));
    if (Index == INDEX_NONE) return;
    // An actor leaves only when none of its components overlaps the sphere any more.
    if (!OtherActor->IsActorBeingDestroyed() && IsOverlappingActor(OtherActor)) return;
    TrackedActors.RemoveAt(Index);
    // The entry is already out of the list when both hooks run, so an override that searches the
    // list no longer finds this actor.
    OnTrackedActorRemoved(OtherActor);
    OnTrackedActorsChanged();
}

AActor* UInteractionSensorComponent::FindNearestCandidate(const TFunction<bool(const AActor*)>& SkipPredicate) const
{
    const FVector From = GetComponentLocation();
    AActor* Best = nullptr;
    float BestDistance = std::numeric_limits<float>::max();
    for (const TWeakObjectPtr<AActor>& Entry : TrackedActors)
    {
        AActor* Actor = Entry.Get();
        if (!Actor || Actor->IsActorBeingDestroyed() || (SkipPredicate && SkipPredicate(Actor))) continue;
        const FVector At = Actor->GetRootComponent() ? Actor->GetRootComponent()->GetComponentLocation() : FVector(0.0, 0.0, 0.0);
        // Squared distances sort the same way as distances and save the square root.
        const float Distance = float(FVector::DistSquared(From, At));
        if (Distance < BestDistance)
        {
            BestDistance = Distance;
            Best = Actor;
        }
    }
    return Best;
}

AActor* UInteractionSensorComponent::FindNearestCandidate() const
{
    return FindNearestCandidate(TFunction<bool(const AActor*)>());
}

bool UInteractionSensorComponent::PruneTrackedActors()
{
    const int32 Before = TrackedActors.Num();
    TrackedActors.RemoveAll([](const TWeakObjectPtr<AActor>& Entry) { return !Entry.IsValid() || Entry->IsActorBeingDestroyed(); });
    return TrackedActors.Num() < Before;
}

bool UInteractionSensorComponent::HasTrackedActor() const
{
    for (const TWeakObjectPtr<AActor>& Entry : TrackedActors)
        if (Entry.IsValid() && !Entry->IsActorBeingDestroyed()) return true;
    return false;
}

bool UInteractionSensorComponent::IsBlockedByMenu() const
{
    const AActor* Owner = GetOwner();
    if (!Owner) return false;
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(Owner);
    const USorvoUISubsystem* UI = Instance ? Instance->GetSubsystem<USorvoUISubsystem>() : nullptr;
    // Without a game instance or UI subsystem the answer is false, so nothing is blocked.
    return UI && UI->IsMenuScreenActive();
}
