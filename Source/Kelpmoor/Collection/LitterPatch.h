#pragma once
// A patch of litter on a pavement or verge, laid out as pieces the road sweeper picks up.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Core/Math/Vector.h"
#include "Kelpmoor/Types/WasteType.h"

class USceneComponent;

class ALitterPatch : public AActor
{
    KP_CLASS(ALitterPatch, AActor)

public:
    ALitterPatch();

    // Identity in the region bookkeeping.
    FName PatchId = NAME_None;
    // Region the patch belongs to.
    FName RegionId = NAME_None;
    // A pavement or verge patch: no shadows, culled sooner.
    bool bDecorative = false;
    // Half size of the rectangle in local X and Y, cm.
    FVector2D HalfSizeCm = FVector2D(600.0, 250.0);
    int32 PieceCount = 60;
    TArray<EWasteType> WasteTypes;
    float KgPerPiece = 1.5f;
    float SellValuePerPiece = 0.45f;
    float ExpPerPiece = 0.5f;
    float ClearedRemainderFraction = 0.12f;
    int32 MaxDistinctMeshes = 6;
    float BagShare = 0.08f;
    FVector2D ItemSizeRangeCm = FVector2D(28.0, 60.0);
    FVector2D BagSizeRangeCm = FVector2D(60.0, 90.0);
    int32 Seed = 1;
    float CullDistanceCm = 12000.f;

    USceneComponent* Root = nullptr;
};
