#pragma once
// A pawn's movement: the component it moves (the updated component) and the velocity it reports.
// Ticks before physics, so forces it queues act in the same frame's physics steps.
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ActorComponent.h"

class APawn;
class USceneComponent;
class UPrimitiveComponent;

class UPawnMovementComponent : public UActorComponent
{
    KP_CLASS(UPawnMovementComponent, UActorComponent)

public:
    UPawnMovementComponent();

    // World velocity of the updated component, cm/s.
    FVector Velocity = FVector::ZeroVector;
    USceneComponent* UpdatedComponent = nullptr;
    UPrimitiveComponent* UpdatedPrimitive = nullptr;

    void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);
    APawn* GetPawnOwner() const;
    // True when this frame's update should not run: no updated component, or it is not registered.
    bool ShouldSkipUpdate(float DeltaTime) const;
};
