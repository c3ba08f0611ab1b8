#pragma once
// A heap of waste the road sweeper clears: on a road into a locked region it keeps that region shut; inside a
// region clearing it counts towards the region's recovery.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/RegionRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class USceneComponent;
class UStaticMeshComponent;

class AWastePile : public AActor
{
    KP_CLASS(AWastePile, AActor)

public:
    AWastePile();

    // When not None a border pile on the road into this region.
    FName UnlocksRegionId = FName(TEXT("UrbanDecayDistrict"));
    // For a pile inside a region: the region it lies in.
    FName InsideRegionId = NAME_None;
    // Size class.
    EWastePileTier Tier = EWastePileTier::Border;
    // Explicit save id.
    FName PileId = NAME_None;
    // Seconds of sweeping that clear the pile.
    float ClearSeconds = 20.f;
    // The sweeper must be within this distance of the blocker box, cm.
    float ClearReach = 1200.f;
    // At 0 or below sweeping loads no cargo.
    float CargoKgPerSecond = 6.f;
    float SellValuePerKg = 0.3f;
    // Seconds swept so far.
    float Progress = 0.f;
    // Waste types whose meshes make up the heap.
    TArray<EWasteType> PileWasteTypes;
    int32 PieceCount = 2200;
    // 0 or below: no cap.
    int32 MaxDistinctMeshes = 0;
    float PileHeightCm = 340.f;
    float BagShare = 0.4f;
    FVector2D BagSizeRangeCm = FVector2D(85.0, 125.0);
    FVector2D ItemSizeRangeCm = FVector2D(40.0, 170.0);
    int32 Seed = 1337;
    int32 MaxFlyingPieces = 40;
    float FlyingPieceSeconds = 0.75f;
    float FlyingPieceArcCm = 120.f;

    USceneComponent* Root = nullptr;
    UStaticMeshComponent* PileMesh = nullptr;
    USceneComponent* PileVisual = nullptr;
};
