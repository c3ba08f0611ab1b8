#pragma once
// A car of the town's traffic.
#include "Engine/Framework/Actor.h"

class ATrafficCar : public AActor
{
    KP_CLASS(ATrafficCar, AActor)

public:
    ATrafficCar();
};
