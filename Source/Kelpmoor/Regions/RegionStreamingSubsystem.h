#pragma once
// The town as one seamless world of regions on a grid: the persistent level is the home region's map, and
// every neighbour's map streams in beside it, shifted to its cell, while the player drives towards it, and
// out again once it is left behind. Answers which region a place lies in, where a region lies and whether
// it is loaded.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Math/Box2D.h"
#include "Engine/Core/Math/IntPoint.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/Types/RegionRecords.h"

class AActor;
class ARegionBoundaryTrigger;
class ARegionDespawnTrigger;
class ULevel;
class ULevelStreamingDynamic;

enum class EStreamedRegionState : uint8
{
    Loading = 0,
    Loaded = 1,
    Unloading = 2,
};

// One non-home region the subsystem asked for and has not yet forgotten.
struct FStreamedRegion
{
    TWeakObjectPtr<ULevelStreamingDynamic> Level;
    EStreamedRegionState State = EStreamedRegionState::Loading;
    bool bReloadAfterUnload = false;
};

class URegionStreamingSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(URegionStreamingSubsystem, UTickableWorldSubsystem)

public:
    bool ShouldCreateSubsystem(UObject* Outer) const override;
    void Deinitialize() override;
    void OnWorldBeginPlay(UWorld& InWorld) override;
    void Tick(float DeltaTime) override;

    bool IsStreamingActive() const { return bActive; }
    FName GetHomeRegionId() const { return HomeRegionId; }
    FName GetCurrentRegionId() const { return CurrentRegionId; }
    // The home region inside its (widened) box, else the region of the grid cell; None off the grid.
    FName FindRegionAtLocation(const FVector& Location) const;
    // Origin + tile extent; always valid (an unknown id gives the home tile).
    FBox2D GetRegionBounds(FName RegionId) const;
    FVector GetRegionOrigin(FName RegionId) const;
    bool IsRegionLoaded(FName RegionId) const;
    // North, East, South, West, leaving out edges with no neighbour.
    TArray<FName> GetNeighbourRegions(FName RegionId) const;
    // Streams a region in with the checks of driving into it; false with the reason when refused.
    bool RequestRegionLoad(FName RegionId, FText& OutReason);
    // The region whose level holds the actor; None when none.
    FName FindRegionOfActor(const AActor* Actor) const;
    void AddOverlappedTrigger(ARegionBoundaryTrigger* Trigger);
    void RemoveOverlappedTrigger(ARegionBoundaryTrigger* Trigger);
    void HandleDespawnTriggerEntered(ARegionDespawnTrigger* Trigger);
    // Logs the grid (each region with its neighbours) and one line per streamed region.
    void DebugLogState() const;

    // The streamed region's state; false when it has no entry.
    bool GetStreamedRegionState(FName RegionId, EStreamedRegionState& OutState) const;
    const TArray<TWeakObjectPtr<ARegionBoundaryTrigger>>& GetOverlappedTriggers() const { return OverlappedTriggers; }
    FBox2D GetHomeBounds() const { return HomeBounds; }

    // Steps of the tick, open to tests.
    void PollStreamedRegions();
    void UpdateCurrentRegion();
    // Neighbours of the current region whose edge lies within Distance of the player, with that distance.
    TArray<TPair<FName, float>> FindNearbyNeighbours(float Distance) const;
    TSet<FName> GetRegionsToKeep() const;
    void UnloadFarRegions();
    void UnloadRegion(FName RegionId);

protected:
    bool DoesSupportWorldType(const EWorldType::Type WorldType) const override;
    void HandleRegionLevelShown(FName RegionId, ULevelStreamingDynamic* Streaming);
    void EnsureBoundaryActors(FName RegionId, ULevel* Level, bool bSpawnFloor);
    void HandleBoundaryTriggerEntered(ARegionBoundaryTrigger* Trigger);
    // Blocks until every pending level is in, then polls the entries again.
    void FlushAndPoll();
    FVector GetPlayerLocation(bool& bOutHasPawn) const;
    FBox2D GetTileBox(FName RegionId) const;

    bool bActive = false;
    FName HomeRegionId;
    FIntPoint HomeCell = FIntPoint(0, 0);
    FBox2D HomeBounds;
    FName CurrentRegionId;
    TMap<FName, FStreamedRegion> StreamedRegions;
    TArray<TWeakObjectPtr<ARegionBoundaryTrigger>> OverlappedTriggers;
    float TickAccumulator = 0.f;
    double LastRefusalMessageTime = -100.0;
};
