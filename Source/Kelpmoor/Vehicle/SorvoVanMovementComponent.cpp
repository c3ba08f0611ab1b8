#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"

#include "Engine/Framework/Actor.h"

KP_IMPLEMENT_CLASS(USorvoVanMovementComponent)

float USorvoVanMovementComponent::GetForwardSpeed() const
{
    const AActor* Owner = GetOwner();
    if (!Owner)
    {
        return 0.f;
    }
    const FVector Forward = Owner->GetActorForwardVector();
    return float(Velocity.X * Forward.X + Velocity.Y * Forward.Y + Velocity.Z * Forward.Z);
}
