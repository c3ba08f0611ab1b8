#pragma once
// A place that takes container hauls and pays for them; events (such as a launch day at the spaceport)
// may scale its pay for a while.
#include "Engine/Framework/Actor.h"

class AHaulageDestination : public AActor
{
    KP_CLASS(AHaulageDestination, AActor)

public:
    AHaulageDestination();

    // Factor on the pay of every haul delivered here.
    float PayoutMultiplierScale = 1.0f;
};
