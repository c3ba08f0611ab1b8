/*
 * Records which component a pawn's movement acts on and tells subclasses when to skip an update;
 * it moves nothing itself.
 */
#include "Engine/Framework/PawnMovementComponent.h"

#include "Engine/Framework/Pawn.h"
#include "Engine/Physics/PrimitiveComponent.h"

KP_IMPLEMENT_CLASS(UPawnMovementComponent)

UPawnMovementComponent::UPawnMovementComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

void UPawnMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
    UpdatedComponent = NewUpdatedComponent;
    // Null when the component is not a primitive, so check this pointer separately from
    // UpdatedComponent.
    UpdatedPrimitive = Cast<UPrimitiveComponent>(NewUpdatedComponent);
}

APawn* UPawnMovementComponent::GetPawnOwner() const
{
    return Cast<APawn>(GetOwner());
}

bool UPawnMovementComponent::ShouldSkipUpdate(float DeltaTime) const
{
    return !UpdatedComponent || !UpdatedComponent->IsRegistered();
}
