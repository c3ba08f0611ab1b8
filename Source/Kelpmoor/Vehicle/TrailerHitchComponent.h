#pragma once
// The hitch of a towed trailer: which trailer hangs on the vehicle and the trailer's wheels.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"
#include "Kelpmoor/Types/VehiclePartRecords.h"

class UTrailerHitchComponent : public UActorComponent
{
    KP_CLASS(UTrailerHitchComponent, UActorComponent)

public:
    TArray<FTrailerWheel> Wheels;

    // Radius of a trailer wheel from its mesh's bounds and scale: at least 5, or 50 without a mesh.
    static float WheelRadiusFromBounds(bool bHasMesh, float BoundsRadius, float Scale);
    // Shows or hides the owner's parts tagged "OptionalTrailer" (with everything below them).
    void SetOptionalTrailerVisible(bool bVisible);
};
