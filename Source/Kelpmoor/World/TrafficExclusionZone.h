#pragma once
// A box that road traffic keeps out of: road pieces inside it are cut out of the road network at its
// next build. Placed in levels, or spawned while the game runs (a road closure).
#include "Engine/Framework/Actor.h"

class UBoxComponent;

class ATrafficExclusionZone : public AActor
{
    KP_CLASS(ATrafficExclusionZone, AActor)

public:
    ATrafficExclusionZone();

    // Cut a road piece out when any of its points is inside (else only its middle point counts).
    bool bExcludeIfAnyPartInside = true;
    // The zone's volume, with the component's full world transform (scale included).
    UBoxComponent* Box = nullptr;

    // The world point lies inside the box (on its faces counts).
    bool ContainsPoint(const FVector& WorldPoint) const;

protected:
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;
};
