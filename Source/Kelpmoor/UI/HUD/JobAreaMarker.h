#pragma once
// A ground highlight round an actor the player must deal with (an event item, a bin to empty).
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"

class UJobAreaHighlightComponent;
class UObject;

class AJobAreaMarker : public AActor
{
    KP_CLASS(AJobAreaMarker, AActor)

public:
    AJobAreaMarker();

    UJobAreaHighlightComponent* Highlight = nullptr;

    // Spawns a marker at the actor's bounds, its highlight box the bounds extent plus Padding, shown. Null
    // without a world or an actor.
    static AJobAreaMarker* SpawnForActor(const UObject* WorldContext, AActor* Actor, float Padding);
};
