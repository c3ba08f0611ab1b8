/*
 * Runs the life of an effect component: spawning, ageing, completion and self-destruction. Both
 * spawn functions create the component, fill in its asset and flags, place it, register it and
 * only then activate it. While it is active, TickComponent adds to its age and calls Deactivate
 * once the asset's duration is reached. Deactivate is thus the shared end for a finished and a
 * stopped effect: it announces the end and then destroys an auto-destroy component.
 */
#include "Engine/Render/FXSystemComponent.h"

#include "Engine/Framework/Actor.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/FXSystemAsset.h"
#include "Engine/Render/FXSystemHost.h"

KP_IMPLEMENT_CLASS(UFXSystemComponent)

UFXSystemComponent::UFXSystemComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    bAutoActivate = true;
    SetCollisionEnabled(ECollisionEnabled::NoCollision);
}

bool UFXSystemComponent::GetFloatParameter(FName ParameterName, float& OutValue) const
{
    // When the name is not set, OutValue is left alone, so a default the caller put there
    // survives.
    const float* Found = FloatParameters.Find(ParameterName);
    if (Found)
        OutValue = *Found;
    return Found != nullptr;
}

bool UFXSystemComponent::GetVectorParameter(FName ParameterName, FVector& OutValue) const
{
    const FVector* Found = VectorParameters.Find(ParameterName);
    if (Found)
        OutValue = *Found;
    return Found != nullptr;
}

void UFXSystemComponent::Activate(bool bReset)
{
    // Calling this on a running effect without bReset keeps its age. A finished effect is
    // inactive, so it starts again from 0.
    if (bReset || !IsActive())
    {
        Age = 0.f;
        bComplete = false;
    }
    Super::Activate(bReset);
}

void UFXSystemComponent::Deactivate()
{
    // Read before the base call, which ends the active state.
    const bool bWasActive = IsActive();
    Super::Deactivate();
    if (bWasActive && !bComplete)
    {
        // Set before the broadcast, so a listener that calls Deactivate again does not cause a
        // second one.
        bComplete = true;
        OnSystemFinished.Broadcast(this);
    }
    // Comes after the broadcast, so listeners still get a live component. The check covers a
    // listener that has already destroyed it.
    if (bAutoDestroy && !IsBeingDestroyed())
        DestroyComponent();
}

void UFXSystemComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    if (!IsActive())
        return;
    Age += DeltaTime;
    // With a duration of 2 and steps of 0.5, the fourth tick ends the effect. Deactivate may
    // destroy this component, so nothing that uses it should follow.
    if (Asset && Asset->Duration > 0.f && Age >= Asset->Duration)
        Deactivate();
}

UFXSystemComponent* UFXSystemComponent::SpawnAtLocation(const UObject* WorldContextObject, UClass* Class, UFXSystemAsset* InAsset,
                                                        const FVector& Location, const FRotator& Rotation, const FVector& Scale,
                                                        bool bInAutoDestroy, bool bAutoActivate)
{
    UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    if (!World || !InAsset || !Class)
        return nullptr;
    AFXSystemHost* Host = nullptr;
    // The first host found is reused; one is spawned only when the world has none.
    for (TActorIterator<AFXSystemHost> It(World); It; ++It)
    {
        Host = *It;
        break;
    }
    if (!Host)
        Host = World->SpawnActor<AFXSystemHost>();
    if (!Host)
        return nullptr;
    UFXSystemComponent* Component = NewObject<UFXSystemComponent>(Host, Class);
    if (!Component)
        return nullptr;
    // Turns off the constructor's default before registration, leaving the start to the
    // bAutoActivate argument.
    Component->bAutoActivate = false;
    Component->Asset = InAsset;
    Component->bAutoDestroy = bInAutoDestroy;
    Host->AddOwnedComponent(Component);
    Component->SetWorldTransform(FTransform(Rotation, Location, Scale));
    Component->RegisterComponent();
    if (bAutoActivate)
        Component->Activate(true);
    return Component;
}

UFXSystemComponent* UFXSystemComponent::SpawnAttached(UClass* Class, UFXSystemAsset* InAsset, USceneComponent* AttachToComponent,
                                                      FName AttachPointName, const FVector& Location, const FRotator& Rotation,
                                                      const FVector& Scale, EAttachLocation::Type LocationType, bool bInAutoDestroy,
                                                      bool bAutoActivate)
{
    if (!AttachToComponent || !InAsset || !Class)
        return nullptr;
    AActor* Owner = AttachToComponent->GetOwner();
    // Without an owning actor, the component attached to becomes the outer object instead.
    UFXSystemComponent* Component = NewObject<UFXSystemComponent>(Owner ? static_cast<UObject*>(Owner) : AttachToComponent, Class);
    if (!Component)
        return nullptr;
    Component->bAutoActivate = false;
    Component->Asset = InAsset;
    Component->bAutoDestroy = bInAutoDestroy;
    if (Owner)
        Owner->AddOwnedComponent(Component);
    // Attaching comes before placing, because a relative transform, or a world one converted to
    // it, needs the parent to be in place.
    Component->AttachToComponent(AttachToComponent, FAttachmentTransformRules::KeepRelativeTransform, AttachPointName);
    switch (LocationType)
    {
    case EAttachLocation::KeepRelativeOffset:
        Component->SetRelativeTransform(FTransform(Rotation, Location, Scale));
        break;
    case EAttachLocation::KeepWorldPosition:
        Component->SetWorldTransform(FTransform(Rotation, Location, Scale));
        break;
    // Drops the given location and rotation but keeps Scale; the next case drops Scale as well.
    case EAttachLocation::SnapToTarget:
        Component->SetRelativeTransform(FTransform(FRotator::ZeroRotator, FVector::ZeroVector, Scale));
        break;
    case EAttachLocation::SnapToTargetIncludingScale:
        Component->SetRelativeTransform(FTransform::Identity);
        break;
    }
    Component->RegisterComponent();
    if (bAutoActivate)
        Component->Activate(true);
    return Component;
}
