#pragma once
// The vehicle's movement: velocity of the body and its signed speed along the vehicle's heading.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/ActorComponent.h"

class USorvoVanMovementComponent : public UActorComponent
{
    KP_CLASS(USorvoVanMovementComponent, UActorComponent)

public:
    // World velocity of the vehicle body, cm/s.
    FVector Velocity = FVector(0.0, 0.0, 0.0);

    // Speed along the vehicle's forward axis, cm/s; negative when reversing.
    float GetForwardSpeed() const;
};
