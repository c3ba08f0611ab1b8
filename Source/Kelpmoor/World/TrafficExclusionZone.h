#pragma once
// A box that road traffic keeps out of.
#include "Engine/Framework/Actor.h"

class UBoxComponent;

class ATrafficExclusionZone : public AActor
{
    KP_CLASS(ATrafficExclusionZone, AActor)

public:
    ATrafficExclusionZone();

    UBoxComponent* Box = nullptr;
    // Exclude a road piece when any part of it is inside (else only its centre counts).
    bool bExcludeIfAnyPartInside = true;
};
