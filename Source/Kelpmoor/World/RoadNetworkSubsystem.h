#pragma once
// The town's road network: a graph of road pieces and nodes derived from the level's road meshes (spline
// meshes with a road keyword in their mesh name, junction meshes by keyword), built on first use and again
// after a level streams in or out or a traffic exclusion zone comes or goes; with the lane, route and spot
// queries everything on the streets uses, and the list of road blockers that stop traffic.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Core/Delegates.h"
#include "Engine/Core/Math/Box.h"
#include "Engine/Core/Math/Rotator.h"
#include "Engine/Core/Math/Transform.h"
#include "Engine/Core/Math/Vector.h"
#include "Engine/Framework/WorldSubsystem.h"
#include "Engine/Object/ObjectPtr.h"

class AActor;
class FRandomStream;
class ULevel;
class UWorld;

// One road piece: the centreline of one road mesh, start to end as its spline runs.
struct FRoadPiece
{
    // World positions, at least 2 once built.
    TArray<FVector> Points;
    int32 StartNode = -1;
    int32 EndNode = -1;
    // Length of the polyline through Points, in 3D.
    float LengthCm = 0.f;
    // The mesh name contains "Dual".
    bool bDual = false;
    // The piece lies on a branch that ends in a dead end (traffic and spot queries avoid it).
    bool bDeadEndBranch = false;
};

// A place where piece ends meet, or a junction mesh's centre.
struct FRoadNode
{
    FVector Location = FVector(0.0, 0.0, 0.0);
    // Pieces that start or end here; a piece with both ends here is listed once.
    TArray<int32> Pieces;
    // Made for a junction mesh.
    bool bJunction = false;
};

// A junction mesh while the network is being built.
struct FRoadJunctionBox
{
    FTransform Transform;
    // The mesh's own bounding box, in mesh space.
    FVector LocalMin = FVector(0.0, 0.0, 0.0);
    FVector LocalMax = FVector(0.0, 0.0, 0.0);
    // The node made for it; -1 until a piece end is captured.
    int32 NodeIndex = -1;
};

// A position on a lane: a piece, the direction of travel along it and a point counted in that direction
// (travel index i is point i going forward and point count - 1 - i going backward).
struct FRoadLaneRef
{
    int32 PieceIndex = -1;
    bool bForward = true;
    int32 PointIndex = 0;
};

class URoadNetworkSubsystem : public UWorldSubsystem
{
    KP_CLASS(URoadNetworkSubsystem, UWorldSubsystem)

public:
    // The network of the object's world; null without an object, a world or the subsystem.
    static URoadNetworkSubsystem* Get(const UObject* WorldContext);

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // Actors that stop ambient traffic; stale entries are dropped as the list is used.
    TArray<TWeakObjectPtr<AActor>> RoadBlockers;
    // The one-time scan for actors tagged "TrafficObstacle" ran since the last level change.
    bool bTaggedObstaclesScanned = false;
    // Indices into these are valid until the next build.
    TArray<FRoadPiece> Pieces;
    TArray<FRoadNode> Nodes;
    // Centrelines of the pieces cut out by exclusion zones, with their dual flags.
    TArray<TArray<FVector>> ExcludedPolylines;
    TArray<uint8> ExcludedDualFlags;
    bool bDirty = true;
    // Counts builds: traffic cars and the winter roads compare it with the value they saw last.
    int32 BuildRevision = 0;

    // Builds when dirty.
    void EnsureBuilt();
    // The full build from the world's road and junction meshes.
    void BuildRoadNetwork();
    // Sets bDirty for a level of this world streaming in or out, and asks for a new tag scan.
    void HandleLevelChanged(ULevel* Level, UWorld* World);

    // The name contains any non-empty keyword, ignoring case.
    static bool MeshNameMatchesKeywords(const FString& MeshName, const TArray<FString>& Keywords);

    // ---- Queries (each builds first when dirty) ----

    // The lane point at travel index i (clamped) of a piece in a direction; zero for a bad piece index.
    FVector GetLanePoint(int32 PieceIndex, bool bForward, int32 TravelIndex);
    // The nearest centreline point horizontally, strictly closer than MaxDistance.
    bool FindNearestRoadPoint(const FVector& Location, FVector& OutPoint, float MaxDistance);
    // The nearest piece point (strictly closer than MaxDistance) as a lane heading along Direction; writes
    // OutLane only when one is found.
    bool FindNearestLane(const FVector& Location, const FVector& Direction, FRoadLaneRef& OutLane, float MaxDistance);
    // Appends the lane points from the lane's point to the end of its piece.
    void AppendLanePoints(const FRoadLaneRef& Lane, TArray<FVector>& OutPoints);
    // The pieces that may be taken at the node ahead of the lane, in node list order, forward first.
    void GetNextPieceOptions(const FRoadLaneRef& Lane, TArray<FRoadLaneRef>& OutOptions);
    // A random lane point off the dead-end branches (unless every piece is one) with its travel heading.
    bool PickRandomRoadSpot(FRandomStream& Stream, FVector& OutLocation, FRotator& OutRotation);
    // A drivable lane polyline from near From to near To along the shortest chain of pieces.
    bool FindRoute(const FVector& From, const FVector& To, TArray<FVector>& OutPoints, float MaxSnapDistance);
    // Appends the interior points of a turn path from P (heading A) to Q (heading B).
    static void BuildConnectorPoints(const FVector& P, const FVector& A, const FVector& Q, const FVector& B,
                                     float Spacing, TArray<FVector>& OutPoints);
    // Up to MaxCount lane transforms near the location, nearest first, MinSpacing apart.
    void GatherNearbyRoadSpots(const FVector& Location, float Radius, float JunctionClearance, float MinSpacing,
                               int32 MaxCount, TArray<FTransform>& OutSpots);
    // Every piece's centreline in piece order, then the cut-out ones, with one dual flag each.
    void GetRoadPolylines(TArray<TArray<FVector>>& OutPolylines, TArray<uint8>* OutDualFlags = nullptr);

    // ---- Road blockers ----

    void RegisterRoadBlocker(AActor* Actor);
    // Removes the actor and every stale entry.
    void UnregisterRoadBlocker(AActor* Actor);
    // The blocker list, after a one-time scan for actors tagged "TrafficObstacle".
    const TArray<TWeakObjectPtr<AActor>>& GetRoadBlockers();

    // ---- Console ----

    // The "Traffic.Stats" lines.
    TArray<FString> GetStatsLines();
    // Debug lines of the network for a number of seconds; returns how many pieces were drawn.
    int32 DrawRoads(float Seconds);
    static void ConsoleStats(const TArray<FString>& Words, UWorld* World);
    static void ConsoleDrawRoads(const TArray<FString>& Words, UWorld* World);

private:
    int32 FindOrAddRoadNode(const FVector& Point, TArray<FRoadJunctionBox>& Junctions, float MergeCm, float CaptureCm);
    void MarkDeadEndBranches();
    bool HasPieceOffDeadEnds() const;
    FVector LanePointOf(int32 PieceIndex, bool bForward, int32 TravelIndex) const;

    FDelegateHandle LevelAddedHandle;
    FDelegateHandle LevelRemovedHandle;
    // Each piece's bounding box as of the build BoundsRevision, so the nearest-lane scan can pass over
    // pieces that cannot hold a nearer point (same result as visiting them).
    TArray<FBox> PieceBounds;
    int32 BoundsRevision = -1;
};
