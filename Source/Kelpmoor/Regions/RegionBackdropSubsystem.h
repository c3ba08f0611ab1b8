#pragma once
// Dresses the edge of the playable world so it never ends in void: a bowl under the whole grid, a distant
// scenery tile on each free cell next to a loaded region, solid perimeter walls along loaded edges that face a
// locked region or the world's end (with gaps at road blockers and uncleared border piles), and the road
// blockers of the crossings while their region is loaded.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Math/IntPoint.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/TickableWorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"
#include "Kelpmoor/Types/RegionRecords.h"

class AActor;
class ARegionBoundaryBlocker;
class UBoxComponent;
class UHierarchicalInstancedStaticMeshComponent;
class UStaticMesh;
class UStaticMeshComponent;
class UWorld;

class URegionBackdropSubsystem : public UTickableWorldSubsystem
{
    KP_CLASS(URegionBackdropSubsystem, UTickableWorldSubsystem)

public:
    // A stretch of an edge left open, measured along the edge's line.
    struct FEdgeGap
    {
        double From = 0.0;
        double To = 0.0;
        double Inset = 0.0;
    };

    void Deinitialize() override;
    void Tick(float DeltaTime) override;

    void Refresh();
    // The next tick rebuilds bowl, tiles and walls.
    void RequestRebuild();
    // The log lines of "Boundary.Log".
    TArray<FString> GetLogLines() const;

    AActor* Host = nullptr;
    UStaticMeshComponent* Bowl = nullptr;
    TMap<FIntPoint, UStaticMeshComponent*> Tiles;
    TMap<UStaticMesh*, UHierarchicalInstancedStaticMeshComponent*> Perimeter;
    // One blocking box per wall segment: the instanced walls draw, these stop the vehicle.
    TArray<UBoxComponent*> WallColliders;
    TMap<int32, TWeakObjectPtr<ARegionBoundaryBlocker>> SpawnedCrossings;
    int32 PerimeterInstanceCount = 0;

    static void ConsoleLog(const TArray<FString>& Args, UWorld* World);
    static void ConsoleRefresh(const TArray<FString>& Args, UWorld* World);

    // Gaps along an edge line from Start in Direction (Outward away from the region), Length long.
    TArray<FEdgeGap> FindEdgeGaps(const FVector& Start, const FVector& Direction, const FVector& Outward,
                                  double Length) const;
    // Walls from A to B in pieces of about the module length; nothing under 50 cm.
    void PlaceWallSegment(UHierarchicalInstancedStaticMeshComponent* Component, const FVector& A, const FVector& B,
                          double Yaw);

protected:
    bool DoesSupportWorldType(const EWorldType::Type WorldType) const override;
    AActor* GetOrCreateHost();
    UStaticMeshComponent* AddBackdropMesh(UStaticMesh* Mesh, const FVector& Location);
    FVector CellOrigin(const FIntPoint& Cell) const;
    void SpawnCrossings(const TSet<FIntPoint>& LoadedCells);
    void UpdateBowl();
    void RebuildTiles(const TSet<FIntPoint>& LoadedCells, const TMap<FIntPoint, FName>& CellRegions);
    void RebuildPerimeter(const TSet<FIntPoint>& LoadedCells, const TMap<FIntPoint, FName>& CellRegions,
                          const TSet<FName>& Unlocked);

    FIntPoint HomeCell = FIntPoint(0, 0);
    uint32 StateHash = 0;
    float RefreshTimer = 100.f;
    bool bHomeCellKnown = false;
};
