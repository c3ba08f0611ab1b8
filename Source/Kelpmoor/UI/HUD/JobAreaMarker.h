#pragma once
// A small actor holding one job-area highlight, spawned round an actor the player must deal with (an
// event's item, a house-clearance pile).
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"

class UJobAreaHighlightComponent;
class UObject;
class USceneComponent;

class AJobAreaMarker : public AActor
{
    KP_CLASS(AJobAreaMarker, AActor)

public:
    AJobAreaMarker();

    USceneComponent* Root = nullptr;
    UJobAreaHighlightComponent* Highlight = nullptr;

    // A marker standing on the bottom of the actor's bounds, its box the bounds padded sideways and
    // MaxDrawHeightCm high, shown. Null without a context or an actor.
    static AJobAreaMarker* SpawnForActor(const UObject* WorldContext, AActor* Actor, float Padding);
};
