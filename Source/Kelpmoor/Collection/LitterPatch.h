#pragma once
// A patch of litter on a pavement or verge: many small pieces laid out from a seed as mesh instances, taken
// in by a road sweeper driving over them, and remembered as cleared by the region once swept.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/Actor.h"
#include "Kelpmoor/Types/WasteType.h"

class UCollectionComponent;
class UInstancedStaticMeshComponent;
class USceneComponent;
struct FSweptWasteBatch;

// One laid-out piece: its instance, the point on the patch plane under it, its type and whether it was swept.
struct FLitterPiece
{
    TWeakObjectPtr<UInstancedStaticMeshComponent> Component;
    int32 InstanceIndex = INDEX_NONE;
    FVector Location = FVector(0.0, 0.0, 0.0);
    EWasteType WasteType = EWasteType::MixedWaste;
    bool bSwept = false;
};

// The patch layout's own random stream: a 32-bit linear congruential generator.
struct FLitterPatchStream
{
    uint32 State = 1;

    explicit FLitterPatchStream(int32 Seed) : State(uint32(Seed)) {}
    // The top 23 bits of the next state as a fraction in [0, 1).
    float Fraction()
    {
        State = State * 196314165u + 907633515u;
        return float(State >> 9) / 8388608.f;
    }
    int32 Index(int32 Count) { return int32(Fraction() * float(Count)); }
    float Range(float A, float B) { return A + (B - A) * Fraction(); }
};

class ALitterPatch : public AActor
{
    KP_CLASS(ALitterPatch, AActor)

public:
    ALitterPatch();

    // Identity in the region bookkeeping; None derives "<RegionId>/<object name>".
    FName PatchId = NAME_None;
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

    FName GetPatchId() const;
    int32 GetRemainingPieces() const { return RemainingPieces; }
    bool IsCleared() const { return bCleared; }
    bool IsLaidOut() const { return bLaidOut; }
    const TArray<FLitterPiece>& GetPieces() const { return Pieces; }
    // Lays the pieces out anew from the seed.
    void Rebuild();
    // Sweeps the pieces inside the box into the collector's hold and the batch; returns the pieces swept.
    int32 SweepLitterPatch(const FTransform& BoxTransform, const FVector& HalfExtent, UCollectionComponent* Collector,
                           FSweptWasteBatch& Batch);
    // Back in full, not cleared (the console's restore).
    void Restore();

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type EndPlayReason) override;

protected:
    TArray<FLitterPiece> Pieces;
    int32 RemainingPieces = 0;
    bool bLaidOut = false;
    bool bCleared = false;
};
