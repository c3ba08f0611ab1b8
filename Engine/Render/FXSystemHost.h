#pragma once
// The hidden actor that owns a world's effects spawned at a location (one per world, made on demand).
#include "Engine/Framework/Actor.h"

class AFXSystemHost : public AActor
{
    KP_CLASS(AFXSystemHost, AActor)

public:
    AFXSystemHost();
};
