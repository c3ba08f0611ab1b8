#include "Kelpmoor/Vehicle/InteractionSensorComponent.h"

KP_BEGIN_CLASS(UInteractionSensorComponent)
KP_PROPERTY(TrackedActorClass, Editable)
KP_REFERENCE_ARRAY(TrackedActors, Plain)
KP_END_CLASS()

UInteractionSensorComponent::UInteractionSensorComponent()
{
    PrimaryComponentTick.bCanEverTick = false;
}

bool UInteractionSensorComponent::IsTrackableActor(AActor* Actor) const
{
    UClass* Class = TrackedActorClass.Get();
    return !IsSensorActorGone(Actor) && Class && Actor->IsA(Class);
}

void UInteractionSensorComponent::BeginPlay()
{
    Super::BeginPlay();
    OnComponentBeginOverlap.AddUniqueDynamic(this, &UInteractionSensorComponent::HandleSensorBeginOverlap);
    OnComponentEndOverlap.AddUniqueDynamic(this, &UInteractionSensorComponent::HandleSensorEndOverlap);

    UClass* Class = TrackedActorClass.Get();
    if (!Class) return;
    TArray<AActor*> Inside;
    GetOverlappingActors(Inside, Class);
    bool bAdded = false;
    for (AActor* Actor : Inside)
    {
        if (IsTrackableActor(Actor) && !TrackedActors.Contains(Actor))
        {
            TrackedActors.Add(Actor);
            bAdded = true;
        }
    }
    if (bAdded) OnTrackedActorsChanged();
}

void UInteractionSensorComponent::HandleSensorBeginOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                                                           UPrimitiveComponent* OtherComp, int32 OtherBodyIndex,
                                                           bool bFromSweep, const FHitResult& SweepResult)
{
    if (!IsTrackableActor(OtherActor) || TrackedActors.Contains(OtherActor)) return;
    TrackedActors.Add(OtherActor);
    OnTrackedActorsChanged();
}

void UInteractionSensorComponent::HandleSensorEndOverlap(UPrimitiveComponent* OverlappedComponent, AActor* OtherActor,
                                                         UPrimitiveComponent* OtherComp, int32 OtherBodyIndex)
{
    if (!OtherActor)
    {
        if (PruneTrackedActors()) OnTrackedActorsChanged();
        return;
    }
    const int32 Index = TrackedActors.Find(OtherActor);
    if (Index == INDEX_NONE) return;
    // An actor leaves only when none of its components overlaps the sphere any more.
    if (!IsSensorActorGone(OtherActor) && IsOverlappingActor(OtherActor)) return;
    TrackedActors.RemoveAt(Index);
    OnTrackedActorRemoved(OtherActor);
    OnTrackedActorsChanged();
}

bool UInteractionSensorComponent::PruneTrackedActors()
{
    const int32 Before = TrackedActors.Num();
    TrackedActors.RemoveAll([](AActor* Actor) { return IsSensorActorGone(Actor); });
    return TrackedActors.Num() < Before;
}

bool UInteractionSensorComponent::HasTrackedActor() const
{
    for (AActor* Actor : TrackedActors)
        if (!IsSensorActorGone(Actor)) return true;
    return false;
}
