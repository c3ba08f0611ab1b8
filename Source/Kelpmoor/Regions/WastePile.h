#pragma once
// A heap of waste the road sweeper clears: on a road into a locked region it keeps that region shut; inside a
// region clearing it counts towards the region's recovery. The heap is thousands of bags and items drawn as
// one instanced mesh per distinct mesh, laid out from a seed when the player first comes near.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Core/Math/Vector2D.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/Collection/SweptWasteBatch.h"
#include "Kelpmoor/Types/RegionRecords.h"
#include "Kelpmoor/Types/WasteType.h"

class ASorvoVanPawn;
class UCollectionComponent;
class UInstancedStaticMeshComponent;
class UNiagaraComponent;
class UNiagaraSystem;
class USceneComponent;
class UStaticMesh;
class UStaticMeshComponent;
class UTextRenderComponent;
class UWorld;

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
    // At 0 or below sweeping loads no cargo; the value sets no rate.
    float CargoKgPerSecond = 6.f;
    float SellValuePerKg = 0.3f;
    // Seconds swept so far.
    float Progress = 0.f;
    // Waste types whose meshes make up the heap (looks only).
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
    TSoftObjectPtr<UNiagaraSystem> SweepDustSystem;

    USceneComponent* Root = nullptr;
    // The blocker box.
    UStaticMeshComponent* PileMesh = nullptr;
    // Parent of every piece component.
    USceneComponent* PileVisual = nullptr;
    UTextRenderComponent* Label = nullptr;
    UNiagaraComponent* DustComponent = nullptr;

    // One placed piece of the heap.
    struct FPiece
    {
        TWeakObjectPtr<UInstancedStaticMeshComponent> Component;
        int32 InstanceIndex = 0;
        float ClearAt = 0.f;
    };
    // An ellipsoid cap of the heap.
    struct FMound
    {
        double CentreX = 0.0, CentreY = 0.0, RadiusX = 0.0, RadiusY = 0.0, Height = 0.0;
    };
    struct FFlyingPiece
    {
        TWeakObjectPtr<UInstancedStaticMeshComponent> Component;
        int32 InstanceIndex = 0;
        FTransform Start;
        FVector Target = FVector(0.0, 0.0, 0.0);
        float Elapsed = 0.f;
        float SpinRate = 0.f;
    };

    void ApplyTierPreset();
    FName GetPileId() const;
    float GetProgressFraction() const;
    bool IsCleared() const { return bCleared; }
    bool IsInsideRegion() const { return UnlocksRegionId.IsNone(); }

    void BuildPile();
    void MarkCleared();
    void SetCleared(bool bInCleared);
    void UpdateLabel(const TCHAR* Prompt);
    // What the label and the shrunk heap last showed: an unchanged frame moves and writes nothing.
    float LabelShownProgress = -1.f;
    FString LabelShownPrompt;
    // Loads this tick's share of the rolled yield into the hopper; false when no loadable type has room.
    bool FeedSweeperCargo(UCollectionComponent* Collection, float DeltaSeconds, bool bFinal);

    // Read by tests and the border count.
    const TArray<FPiece>& GetPieces() const { return Pieces; }
    const TArray<FMound>& GetMounds() const { return Mounds; }
    int32 GetNextPieceIndex() const { return NextPiece; }
    int32 GetFlyingPieceCount() const { return FlyingPieces.Num(); }
    const FVector& GetBlockerScale() const { return BlockerScale; }
    float GetTopHeight() const { return TopHeight; }
    bool IsBuildPending() const { return bBuildPending; }
    const TArray<TPair<EWasteType, float>>& GetYield() const { return Yield; }
    const FSweptWasteBatch& GetSweptBatch() const { return SweptBatch; }
    FString GetLabelText() const;
    // The footprint's half lengths along X and Y, cm.
    FVector2D GetFootprintHalfSize() const;

    void OnConstruction(const FTransform& Transform) override;
    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;
    void Tick(float DeltaSeconds) override;

    // The console commands "WastePile.List", "WastePile.Clear" and "WastePile.Restore".
    static void ConsoleList(UWorld* World);
    static void ConsoleClear(const TArray<FString>& Args, UWorld* World);
    static void ConsoleRestore(const TArray<FString>& Args, UWorld* World);

protected:
    // Writes a preset tier's values; false for a border pile.
    bool ApplyTierPresetValues();
    void UpdateVisuals(float DeltaSeconds, ASorvoVanPawn* Vehicle, bool bSweeping);
    UInstancedStaticMeshComponent* MakePieceComponent(UStaticMesh* Mesh, USceneComponent* Parent, bool bShadow);
    float GetPileDrawDistance() const;
    void EndFlights();

    FVector BlockerScale = FVector(60.0, 8.0, 8.0);
    float TopHeight = 0.f;
    bool bCleared = false;
    float SweepAccumulator = 0.f;
    FSweptWasteBatch SweptBatch;
    TArray<TPair<EWasteType, float>> Yield;
    bool bYieldRolled = false;
    bool bBuildPending = false;
    bool bWasSweeping = false;
    TArray<FPiece> Pieces;
    TArray<FMound> Mounds;
    int32 NextPiece = 0;
    TArray<FFlyingPiece> FlyingPieces;
    TMap<UStaticMesh*, UInstancedStaticMeshComponent*> FlyingComponents;
    TMap<UInstancedStaticMeshComponent*, TArray<int32>> FreeInstances;
    TWeakObjectPtr<ASorvoVanPawn> CachedSweeper;
    FVector IntakePoint = FVector(0.0, 0.0, 0.0);
};
