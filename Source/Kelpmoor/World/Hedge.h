#pragma once
// A hedge along a garden or field.
#include "Engine/Framework/Actor.h"

class AHedge : public AActor
{
    KP_CLASS(AHedge, AActor)

public:
    AHedge();
};
