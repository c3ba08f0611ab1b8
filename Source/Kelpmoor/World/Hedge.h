#pragma once
// A straight hedge along a garden or field, grown from instances of one leaf mesh: staggered rows of
// shrubs of seeded size, offset and yaw, and one hidden box that stops vehicles. The same length,
// height multiplier and seed always grow the same shrubs.
#include "Engine/Framework/Actor.h"

class UBoxComponent;
class UHierarchicalInstancedStaticMeshComponent;

class AHedge : public AActor
{
    KP_CLASS(AHedge, AActor)

public:
    AHedge();

    // Along the local X axis, centred on the actor, cm.
    float LengthCm = 1000.f;
    // Scales the shrubs' heights and the box's.
    float HeightMultiplier = 1.f;
    int32 Seed = 0;
    // For the level's own use; the hedge does not read it.
    FName PlacementTag;

    UBoxComponent* Collision = nullptr;
    UHierarchicalInstancedStaticMeshComponent* Shrubs = nullptr;

    void OnConstruction(const FTransform& Transform) override;
    void BuildShrubs();
};
