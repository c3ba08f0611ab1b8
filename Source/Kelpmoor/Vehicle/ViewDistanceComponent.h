#pragma once
// How far the local player sees: the draw distance that world dressing culls against.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/ActorComponent.h"

class UObject;
class UWorld;

class UViewDistanceComponent : public UActorComponent
{
    KP_CLASS(UViewDistanceComponent, UActorComponent)

public:
    // Centimetres; used only while culling is on.
    float MaxDrawDistance = 50000.f;
    bool bEnableDistanceCulling = true;
    // The scale last given to the world (from the user's view-distance setting).
    float AppliedScale = 1.f;

    // Gives the world this component's draw distance at the user's view-distance scale.
    void ApplyToWorld();
    // The draw distance in cm for the local player (class defaults without one) at Scale; 0 = no limit.
    static float GetPlayerDrawDistance(const UObject* WorldContext, float Scale);
    // Re-applies the local player's component; nothing without one.
    static void RefreshForPlayer(const UObject* WorldContext);
    static UViewDistanceComponent* FindForPlayer(const UObject* WorldContext);
};
