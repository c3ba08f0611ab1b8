#pragma once
// A large flat floor with blocking collision, laid under the level's region tile so nothing falls into
// the void. Its top face lies at the actor's height; the game mode scales the actor to the tile.
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Framework/Actor.h"

class UBoxComponent;
class UStaticMeshComponent;

class AWorldFloor : public AActor
{
    KP_CLASS(AWorldFloor, AActor)

public:
    AWorldFloor();

    // Edge length of the square floor before the actor's scale, cm.
    float FloorSize = 50000.f;
    // Thickness of the collision slab, cm.
    float FloorThickness = 100.f;

    // Lays the floor under a box at height Z: its centre, scaled to its widths.
    static FTransform MakeFloorTransform(const FBox2D& Box, float Z);

    UStaticMeshComponent* FloorMesh = nullptr;
    UBoxComponent* FloorCollision = nullptr;
};
