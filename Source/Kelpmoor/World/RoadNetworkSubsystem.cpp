/*
 * Builds a graph of the roads from the meshes in the world and answers lane, route and
 * parking-spot questions from it. Spline meshes become pieces, which are sampled centre lines, and
 * their ends are joined into nodes by junction boxes or by closeness. The queries build the graph
 * on first use and again after a level change, which just marks it dirty. Lanes are not stored:
 * they are worked out from a piece, a travel direction and a point index counted in that
 * direction. Road blockers are a separate list of weak references, filled by registration and by a
 * tag scan.
 */
#include "Kelpmoor/World/RoadNetworkSubsystem.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <queue>
#include <utility>
#include <vector>

#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/World.h"
#include "Engine/Framework/WorldDelegates.h"
#include "Engine/Physics/DrawDebugHelpers.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Framework/KelpmoorNames.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/World/TrafficExclusionZone.h"
#include "Kelpmoor/World/TrafficSettings.h"

KP_IMPLEMENT_CLASS(URoadNetworkSubsystem)

namespace {
// Road curves shorter than this (by the chord estimate) make no piece.
constexpr double RoadMinLengthCm = 50.0;
// Caps the samples of one piece, and is also the number used when no sample spacing is set.
constexpr int32 RoadMaxPoints = 400;
// Piece ends weld only within this height difference; junctions capture within this one.
constexpr double RoadMergeHeightCm = 200.0;
constexpr double RoadJunctionHeightCm = 500.0;
// Dead-end spots lose to the rest by this much when both are near.
constexpr float RoadDeadEndSpotPenaltyCm = 3000.f;
constexpr float RoadDrawDefaultSeconds = 30.f;

// The horizontal part of a vector, normalised; zero when it is (almost) zero.
FVector RoadFlatNormal(const FVector& V)
{
    const FVector Flat(V.X, V.Y, 0.0);
    const double SizeSquared = Flat.SizeSquared();
    // A vertical or empty vector gives zero instead of a division by a tiny number; dot products
    // with the result are then 0.
    if (SizeSquared < 1e-8)
        return FVector(0.0, 0.0, 0.0);
    // An exact unit vector is returned as it is, so normalising twice does not disturb its last
    // digits.
    if (SizeSquared == 1.0)
        return Flat;
    return Flat / std::sqrt(SizeSquared);
}

double RoadUnscale(double Value, double Scale)
{
    return std::abs(Scale) <= 1e-8 ? 0.0 : Value / Scale;
}

// Point i of the piece counted in the travel direction, clamped.
const FVector& RoadTravelPoint(const FRoadPiece& Piece, bool bForward, int32 TravelIndex)
{
    // The clamp lets callers ask for the neighbours of an end point. Counted backwards in a piece
    // of 5 points, travel index 1 is Points[3], while -1 and 0 both give Points[4]. The piece must
    // not be empty.
    const int32 Count = Piece.Points.Num();
    const int32 Index = FMath::Clamp(TravelIndex, 0, Count - 1);
    return Piece.Points[bForward ? Index : Count - 1 - Index];
}

float RoadPolylineLength(const TArray<FVector>& Points)
{
    // Summed in double and rounded once, so many short steps do not pile up rounding errors.
    double Length = 0.0;
    for (int32 Index = 1; Index < Points.Num(); ++Index)
        Length += FVector::Dist(Points[Index - 1], Points[Index]);
    return static_cast<float>(Length);
}

FVector RoadHermite(const FSplineMeshParams& Params, double T)
{
    // A cubic Hermite curve: T of 0 gives StartPos and 1 gives EndPos. At 0.5 the weights are 0.5
    // for both positions, 0.125 for the start tangent and -0.125 for the end tangent.
    const double T2 = T * T, T3 = T2 * T;
    return Params.StartPos * (2 * T3 - 3 * T2 + 1) + Params.StartTangent * (T3 - 2 * T2 + T) +
           Params.EndPos * (-2 * T3 + 3 * T2) + Params.EndTangent * (T3 - T2);
}

double RoadYawOf(const FVector& Direction)
{
    return FMath::RadiansToDegrees(std::atan2(Direction.Y, Direction.X));
}

const UTrafficSettings* RoadSettings()
{
    return GetDefault<UTrafficSettings>();
}
} // namespace

URoadNetworkSubsystem* URoadNetworkSubsystem::Get(const UObject* WorldContext)
{
    UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? World->GetSubsystem<URoadNetworkSubsystem>() : nullptr;
}

void URoadNetworkSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // These delegates are shared by all worlds, which is why the handler checks the world. The
    // handles are kept so that Deinitialize can unbind them.
    LevelAddedHandle = FWorldDelegates::LevelAddedToWorld.AddUObject(this, &URoadNetworkSubsystem::HandleLevelChanged);
    LevelRemovedHandle =
        FWorldDelegates::LevelRemovedFromWorld.AddUObject(this, &URoadNetworkSubsystem::HandleLevelChanged);
}

void URoadNetworkSubsystem::Deinitialize()
{
    FWorldDelegates::LevelAddedToWorld.Remove(LevelAddedHandle);
    FWorldDelegates::LevelRemovedFromWorld.Remove(LevelRemovedHandle);
    LevelAddedHandle = FDelegateHandle();
    LevelRemovedHandle = FDelegateHandle();
    Super::Deinitialize();
}

void URoadNetworkSubsystem::HandleLevelChanged(ULevel* Level, UWorld* World)
{
    if (!World || World != GetWorld())
        return;
    // Just marks the graph as old. Several levels arriving together then cost one rebuild, at the
    // next query.
    bDirty = true;
    // Lets GetRoadBlockers look for tagged actors again, since the new level may bring some.
    bTaggedObstaclesScanned = false;
}

bool URoadNetworkSubsystem::MeshNameMatchesKeywords(const FString& MeshName, const TArray<FString>& Keywords)
{
    // One matching keyword is enough and case is ignored. Empty keywords are skipped, and an empty
    // list matches no mesh.
    for (const FString& Keyword : Keywords)
        if (!Keyword.IsEmpty() && MeshName.Contains(Keyword, ESearchCase::IgnoreCase))
            return true;
    return false;
}

// ---- Build ------------------------------------------------------------------------------------

void URoadNetworkSubsystem::EnsureBuilt()
{
    if (bDirty)
        BuildRoadNetwork();
}

void URoadNetworkSubsystem::BuildRoadNetwork()
{
    // Raised before the old data is cleared. BoundsRevision catches up on the last line, so the
    // boxes are not used with a graph they do not belong to.
    ++BuildRevision;
    bDirty = false;
    Pieces.Reset();
    Nodes.Reset();
    ExcludedPolylines.Reset();
    ExcludedDualFlags.Reset();
    UWorld* World = GetWorld();
    // Leaves an empty graph that no longer counts as dirty, so the queries find no roads until
    // something marks it again.
    if (!World)
        return;
    const UTrafficSettings* Config = RoadSettings();

    // Road pieces from the road spline meshes, junction boxes from the junction meshes.
    TArray<FRoadJunctionBox> Junctions;
    TArray<UStaticMeshComponent*> Meshes;
    for (FActorIterator It(World); It; ++It)
    {
        It->GetComponents(Meshes);
        for (UStaticMeshComponent* Mesh : Meshes)
        {
            const UStaticMesh* Asset = Mesh ? Mesh->GetStaticMesh() : nullptr;
            // Skips components without a mesh and those not registered with the world.
            if (!Asset || !Mesh->IsRegistered())
                continue;
            const FString MeshName = Asset->GetName();
            const FTransform& ToWorld = Mesh->GetComponentTransform();
            if (const USplineMeshComponent* Spline = Cast<USplineMeshComponent>(Mesh))
            {
                if (!MeshNameMatchesKeywords(MeshName, Config->RoadMeshKeywords))
                    continue;
                // Estimates the length from 8 straight chords between points already in world
                // space, so the component's scale is included.
                FVector Previous = ToWorld.TransformPosition(RoadHermite(Spline->SplineParams, 0.0));
                double Estimate = 0.0;
                for (int32 Step = 1; Step <= 8; ++Step)
                {
                    const FVector Sample = ToWorld.TransformPosition(RoadHermite(Spline->SplineParams, Step / 8.0));
                    Estimate += FVector::Dist(Previous, Sample);
                    Previous = Sample;
                }
                if (Estimate < RoadMinLengthCm)
                    continue;
                // An estimate of 1000 with a spacing of 300 gives 1 + 4 = 5 points. They are even
                // in the curve parameter, so the real gaps may differ in length.
                const double Wanted = Config->SampleSpacingCm > 0.f
                                          ? 1.0 + std::ceil(Estimate / Config->SampleSpacingCm)
                                          : static_cast<double>(RoadMaxPoints);
                // At least 2 points are kept, which the division by Count - 1 below and the later
                // use of both ends rely on.
                const int32 Count = static_cast<int32>(FMath::Clamp(Wanted, 2.0, static_cast<double>(RoadMaxPoints)));
                FRoadPiece Piece;
                Piece.Points.Reserve(Count);
                for (int32 K = 0; K < Count; ++K)
                    Piece.Points.Add(ToWorld.TransformPosition(
                        RoadHermite(Spline->SplineParams, static_cast<double>(K) / (Count - 1))));
                // The mesh name alone decides whether a road is dual, and with it which lane
                // offset applies.
                Piece.bDual = MeshName.Contains(TEXT("Dual"), ESearchCase::IgnoreCase);
                Pieces.Add(MoveTemp(Piece));
            }
            else if (MeshNameMatchesKeywords(MeshName, Config->JunctionMeshKeywords))
            {
                FRoadJunctionBox Junction;
                Junction.Transform = ToWorld;
                // The box stays in the mesh's own space and the transform is kept beside it, so a
                // rotated junction is tested against its true outline and not a larger upright
                // box.
                const FBox Bounds = Asset->GetBoundingBox();
                Junction.LocalMin = Bounds.Min;
                Junction.LocalMax = Bounds.Max;
                Junctions.Add(Junction);
            }
        }
    }

    // Pieces inside an exclusion zone are cut out.
    for (TActorIterator<ATrafficExclusionZone> It(World); It; ++It)
    {
        ATrafficExclusionZone* Zone = *It;
        // Runs backwards because RemoveAt moves the later pieces down.
        for (int32 Index = Pieces.Num() - 1; Index >= 0; --Index)
        {
            const TArray<FVector>& Points = Pieces[Index].Points;
            bool bInside = false;
            if (Zone->bExcludeIfAnyPartInside)
            {
                for (const FVector& Point : Points)
                    if (Zone->ContainsPoint(Point))
                    {
                        bInside = true;
                        break;
                    }
            }
            else
                bInside = Points.Num() > 0 && Zone->ContainsPoint(Points[Points.Num() / 2]);
            if (!bInside)
                continue;
            // Cut pieces are kept as bare lines for GetRoadPolylines and DrawRoads. The two arrays
            // are filled together, so an index means the same road in both.
            ExcludedPolylines.Add(MoveTemp(Pieces[Index].Points));
            ExcludedDualFlags.Add(Pieces[Index].bDual ? 1 : 0);
            Pieces.RemoveAt(Index);
        }
    }

    // Nodes are made after the cutting, so removed pieces leave no stray ends in the graph.
    for (FRoadPiece& Piece : Pieces)
    {
        Piece.StartNode =
            FindOrAddRoadNode(Piece.Points[0], Junctions, Config->EndpointMergeCm, Config->JunctionCaptureCm);
        Piece.EndNode =
            FindOrAddRoadNode(Piece.Points.Last(), Junctions, Config->EndpointMergeCm, Config->JunctionCaptureCm);
    }
    // A piece lying within one junction is no road.
    Pieces.RemoveAll([this](const FRoadPiece& Piece) {
        return Piece.StartNode == Piece.EndNode && Nodes[Piece.StartNode].bJunction;
    });
    // Nodes store piece indices, so this has to come after the last removal; taking out a piece
    // later would make them point at the wrong ones.
    for (int32 Index = 0; Index < Pieces.Num(); ++Index)
    {
        FRoadPiece& Piece = Pieces[Index];
        Piece.LengthCm = RoadPolylineLength(Piece.Points);
        Nodes[Piece.StartNode].Pieces.Add(Index);
        // A piece that loops back to its own node is listed there once.
        if (Piece.EndNode != Piece.StartNode)
            Nodes[Piece.EndNode].Pieces.Add(Index);
    }
    // Needs the piece lists of the nodes, which are complete only now.
    MarkDeadEndBranches();
    PieceBounds.Reset();
    for (const FRoadPiece& Piece : Pieces)
        PieceBounds.Add(FBox(Piece.Points));
    BoundsRevision = BuildRevision;
}

int32 URoadNetworkSubsystem::FindOrAddRoadNode(const FVector& Point, TArray<FRoadJunctionBox>& Junctions, float MergeCm,
                                               float CaptureCm)
{
    // Junction boxes are tried before welding, so the ends of several roads at one crossing share
    // a node even when they lie far apart.
    for (FRoadJunctionBox& Junction : Junctions)
    {
        const FTransform& Transform = Junction.Transform;
        // Takes the point into the junction's space by undoing the move, the turn and then the
        // scale. RoadUnscale gives 0 for a flattened axis instead of dividing by zero.
        const FVector Rotated = Transform.GetRotation().UnrotateVector(Point - Transform.GetLocation());
        const FVector& Scale = Transform.GetScale3D();
        const double LocalX = RoadUnscale(Rotated.X, Scale.X);
        const double LocalY = RoadUnscale(Rotated.Y, Scale.Y);
        // The capture distance is in world units while the box is in local ones: 200 at a scale of
        // 2 is a margin of 100. The floor keeps a zero scale from dividing by zero.
        const double MarginX = CaptureCm / std::max(std::abs(Scale.X), 0.0001);
        const double MarginY = CaptureCm / std::max(std::abs(Scale.Y), 0.0001);
        const FVector Centre = Transform.TransformPosition((Junction.LocalMin + Junction.LocalMax) * 0.5);
        // The outline is tested in local X and Y, but height is compared in world units against
        // the centre, so a road passing well above or below is not caught.
        if (LocalX < Junction.LocalMin.X - MarginX || LocalX > Junction.LocalMax.X + MarginX ||
            LocalY < Junction.LocalMin.Y - MarginY || LocalY > Junction.LocalMax.Y + MarginY ||
            std::abs(Point.Z - Centre.Z) >= RoadJunctionHeightCm)
            continue;
        // The node is made when the first road end is caught, so a junction that no road reaches
        // adds none. Later ends reuse it.
        if (Junction.NodeIndex < 0)
        {
            FRoadNode Node;
            Node.Location = Centre;
            Node.bJunction = true;
            Junction.NodeIndex = Nodes.Add(Node);
        }
        return Junction.NodeIndex;
    }
    for (int32 Index = 0; Index < Nodes.Num(); ++Index)
    {
        const FRoadNode& Node = Nodes[Index];
        // Takes the first node in range, not the nearest. The node stays where the first end put
        // it, so a chain of close ends does not drag it along.
        if (!Node.bJunction && FVector::Dist2D(Node.Location, Point) < MergeCm &&
            std::abs(Node.Location.Z - Point.Z) < RoadMergeHeightCm)
            return Index;
    }
    FRoadNode Node;
    Node.Location = Point;
    return Nodes.Add(Node);
}

void URoadNetworkSubsystem::MarkDeadEndBranches()
{
    TArray<int32> Ends;
    // Counts piece ends, not pieces: a loop adds 2 to its node, so it does not look like a dead
    // end.
    Ends.SetNumZeroed(Nodes.Num());
    for (const FRoadPiece& Piece : Pieces)
    {
        ++Ends[Piece.StartNode];
        ++Ends[Piece.EndNode];
    }
    TArray<int32> Stack;
    for (int32 Index = 0; Index < Nodes.Num(); ++Index)
        if (Ends[Index] == 1)
            Stack.Add(Index);
    // Peels the graph from its loose ends inwards. With A-B-C hanging off a ring at C, A starts
    // with 1 end; marking A-B leaves B with 1, marking B-C takes C from 3 to 2, and the peeling
    // stops there. Pieces in a ring, or between two rings, stay unmarked.
    while (!Stack.IsEmpty())
    {
        const int32 NodeIndex = Stack.Pop();
        for (const int32 PieceIndex : Nodes[NodeIndex].Pieces)
        {
            FRoadPiece& Piece = Pieces[PieceIndex];
            // Passes over pieces peeled earlier; the first one left is the node's last open piece,
            // hence the break at the end. A piece standing alone puts both of its nodes on the
            // stack, and the second then finds nothing to do.
            if (Piece.bDeadEndBranch)
                continue;
            Piece.bDeadEndBranch = true;
            --Ends[Piece.StartNode];
            --Ends[Piece.EndNode];
            const int32 Other = Piece.StartNode == NodeIndex ? Piece.EndNode : Piece.StartNode;
            if (Ends[Other] == 1)
                Stack.Add(Other);
            break;
        }
    }
}

bool URoadNetworkSubsystem::HasPieceOffDeadEnds() const
{
    // False when the network has no rings, since then the whole of it was peeled. Callers drop
    // their preference in that case, or they would find no road at all.
    for (const FRoadPiece& Piece : Pieces)
        if (!Piece.bDeadEndBranch)
            return true;
    return false;
}

// ---- Lanes ------------------------------------------------------------------------------------

FVector URoadNetworkSubsystem::LanePointOf(int32 PieceIndex, bool bForward, int32 TravelIndex) const
{
    if (!Pieces.IsValidIndex(PieceIndex) || Pieces[PieceIndex].Points.IsEmpty())
        return FVector(0.0, 0.0, 0.0);
    const FRoadPiece& Piece = Pieces[PieceIndex];
    TravelIndex = FMath::Clamp(TravelIndex, 0, Piece.Points.Num() - 1);
    // The direction comes from the points on either side, which smooths the bends. At an end the
    // clamp leaves the end point and its one neighbour.
    const FVector Direction = RoadFlatNormal(RoadTravelPoint(Piece, bForward, TravelIndex + 1) -
                                             RoadTravelPoint(Piece, bForward, TravelIndex - 1));
    const UTrafficSettings* Config = RoadSettings();
    // A positive offset goes to the left of travel, a negative one to the right.
    const double Offset =
        (Piece.bDual ? Config->DualLaneOffsetCm : Config->LaneOffsetCm) * (Config->bDriveOnLeft ? 1.0 : -1.0);
    // Heading along +X with an offset of 200 moves the point to Y -200; heading along -X moves it
    // to Y +200. The two directions of one piece thus get separate lanes. If the direction is
    // zero, the point stays on the centre line.
    return RoadTravelPoint(Piece, bForward, TravelIndex) + FVector(Direction.Y, -Direction.X, 0.0) * Offset;
}

FVector URoadNetworkSubsystem::GetLanePoint(int32 PieceIndex, bool bForward, int32 TravelIndex)
{
    // LanePointOf is const and cannot build, so outside callers go through here.
    EnsureBuilt();
    return LanePointOf(PieceIndex, bForward, TravelIndex);
}

bool URoadNetworkSubsystem::FindNearestRoadPoint(const FVector& Location, FVector& OutPoint, float MaxDistance)
{
    EnsureBuilt();
    // Compares squared distances and accepts strictly smaller ones, so a road exactly MaxDistance
    // away is not found. OutPoint is left alone when nothing is found.
    float Best = MaxDistance * MaxDistance;
    bool bFound = false;
    for (const FRoadPiece& Piece : Pieces)
    {
        for (int32 Index = 1; Index < Piece.Points.Num(); ++Index)
        {
            const FVector& A = Piece.Points[Index - 1];
            const FVector& B = Piece.Points[Index];
            const double DX = B.X - A.X, DY = B.Y - A.Y;
            const double LengthSquared = DX * DX + DY * DY;
            double T = 0.0;
            // Projects the location onto the segment: from (0, 0) to (100, 0), a location at (30,
            // 40) gives T 0.3 and the point (30, 0). A segment with almost no horizontal length
            // uses its first point.
            if (LengthSquared > 0.0001)
                T = FMath::Clamp(((Location.X - A.X) * DX + (Location.Y - A.Y) * DY) / LengthSquared, 0.0, 1.0);
            const FVector Candidate = A + (B - A) * T;
            // Distance is horizontal, while the returned point carries the height of the road.
            const float DistanceSquared = static_cast<float>(FVector::DistSquared2D(Candidate, Location));
            if (DistanceSquared < Best)
            {
                Best = DistanceSquared;
                OutPoint = Candidate;
                bFound = true;
            }
        }
    }
    return bFound;
}

bool URoadNetworkSubsystem::FindNearestLane(const FVector& Location, const FVector& Direction, FRoadLaneRef& OutLane,
                                            float MaxDistance)
{
    EnsureBuilt();
    // Unlike FindNearestRoadPoint, this measures in three dimensions and to the sampled points,
    // not to the segments between them.
    float Best = MaxDistance * MaxDistance;
    int32 BestPiece = -1;
    int32 BestPoint = 0;
    // Rounding to single precision keeps order, so a distance not below the best in double precision is
    // not below it in single precision either: such points, and pieces whose box lies that far, are
    // passed over without changing the result.
    const bool bBounds = BoundsRevision == BuildRevision && PieceBounds.Num() == Pieces.Num();
    // Using the boxes requires that they belong to this build. Otherwise every point is compared,
    // with the same result but more work.
    for (int32 PieceIndex = 0; PieceIndex < Pieces.Num(); ++PieceIndex)
    {
        // The small margin allows for rounding in the box distance, so a piece that might still
        // hold a nearer point is not skipped.
        if (bBounds && PieceBounds[PieceIndex].ComputeSquaredDistanceToPoint(Location) >=
                           static_cast<double>(Best) * (1.0 + 1e-9) + 1e-6)
            continue;
        const TArray<FVector>& Points = Pieces[PieceIndex].Points;
        for (int32 K = 0; K < Points.Num(); ++K)
        {
            const double Exact = FVector::DistSquared(Points[K], Location);
            if (Exact >= static_cast<double>(Best))
                continue;
            const float DistanceSquared = static_cast<float>(Exact);
            if (DistanceSquared < Best)
            {
                Best = DistanceSquared;
                BestPiece = PieceIndex;
                BestPoint = K;
            }
        }
    }
    if (BestPiece < 0)
        return false;
    const TArray<FVector>& Points = Pieces[BestPiece].Points;
    const int32 Count = Points.Num();
    const FVector Along =
        RoadFlatNormal(Points[std::min(BestPoint + 1, Count - 1)] - Points[std::max(BestPoint - 1, 0)]);
    OutLane.PieceIndex = BestPiece;
    // Picks the travel direction closest to the wish. A wish at right angles to the road, or with
    // no horizontal part, counts as forward.
    OutLane.bForward = (Along | RoadFlatNormal(Direction)) >= 0.0;
    // The index is counted in the travel direction: point 3 of 10 is index 3 forwards and 6
    // backwards.
    OutLane.PointIndex = OutLane.bForward ? BestPoint : Count - 1 - BestPoint;
    return OutLane.PieceIndex != -1;
}

void URoadNetworkSubsystem::AppendLanePoints(const FRoadLaneRef& Lane, TArray<FVector>& OutPoints)
{
    EnsureBuilt();
    if (!Pieces.IsValidIndex(Lane.PieceIndex))
        return;
    const int32 Count = Pieces[Lane.PieceIndex].Points.Num();
    // Runs from the lane's own point to the end of the piece and adds to whatever OutPoints
    // already holds.
    for (int32 Index = std::max(Lane.PointIndex, 0); Index < Count; ++Index)
        OutPoints.Add(LanePointOf(Lane.PieceIndex, Lane.bForward, Index));
}

void URoadNetworkSubsystem::GetNextPieceOptions(const FRoadLaneRef& Lane, TArray<FRoadLaneRef>& OutOptions)
{
    EnsureBuilt();
    OutOptions.Reset();
    if (!Pieces.IsValidIndex(Lane.PieceIndex))
        return;
    const FRoadPiece& Current = Pieces[Lane.PieceIndex];
    const int32 Ahead = Lane.bForward ? Current.EndNode : Current.StartNode;
    if (!Nodes.IsValidIndex(Ahead))
        return;
    const int32 Count = Current.Points.Num();
    // Measured over the last two steps rather than one, so a single uneven sample does not decide
    // the arrival direction. Shorter pieces are handled by the clamp.
    const FVector Arrival = RoadFlatNormal(RoadTravelPoint(Current, Lane.bForward, Count - 1) -
                                           RoadTravelPoint(Current, Lane.bForward, Count - 3));
    TArray<float> Scores;
    bool bAnyGood = false;
    for (const int32 PieceIndex : Nodes[Ahead].Pieces)
    {
        // The current piece is not offered, so turning back on the same road is not an option; at
        // a dead end the list stays empty.
        if (PieceIndex == Lane.PieceIndex)
            continue;
        const FRoadPiece& Next = Pieces[PieceIndex];
        // Tries both ends, since a loop piece touches this node twice and can be entered either
        // way.
        for (const bool bForward : {true, false})
        {
            if ((bForward ? Next.StartNode : Next.EndNode) != Ahead)
                continue;
            const FVector Departure =
                RoadFlatNormal(RoadTravelPoint(Next, bForward, std::min(2, Next.Points.Num() - 1)) -
                               RoadTravelPoint(Next, bForward, 0));
            // The score is the cosine of the turn: 1 is straight on and 0 a right angle. Below
            // -0.5, more than 120 degrees, the turn is refused outright.
            const float Score = static_cast<float>((Departure | Arrival));
            if (Score < -0.5f)
                continue;
            FRoadLaneRef Option;
            Option.PieceIndex = PieceIndex;
            Option.bForward = bForward;
            Option.PointIndex = 0;
            OutOptions.Add(Option);
            Scores.Add(Score);
            bAnyGood |= Score >= -0.3f;
        }
    }
    // Turns between about 107 and 120 degrees are a last resort: they stay if nothing gentler
    // exists, and are dropped otherwise.
    if (!bAnyGood)
        return;
    // Going backwards keeps Scores in step with OutOptions, since a removal shifts just the
    // entries already checked.
    for (int32 Index = OutOptions.Num() - 1; Index >= 0; --Index)
        if (Scores[Index] < -0.3f)
            OutOptions.RemoveAt(Index);
}

bool URoadNetworkSubsystem::PickRandomRoadSpot(FRandomStream& Stream, FVector& OutLocation, FRotator& OutRotation)
{
    EnsureBuilt();
    const bool bSkipDeadEnds = HasPieceOffDeadEnds();
    // Counts points, so a piece's chance grows with its number of samples, which roughly follows
    // its length.
    int64 Total = 0;
    for (const FRoadPiece& Piece : Pieces)
        if (!bSkipDeadEnds || !Piece.bDeadEndBranch)
            Total += Piece.Points.Num();
    if (Total == 0)
        return false;
    // The minimum guards against the product rounding up to Total, which would run past the last
    // point.
    int64 Spot =
        std::min(static_cast<int64>(static_cast<double>(Stream.FRand()) * static_cast<double>(Total)), Total - 1);
    int32 PieceIndex = 0;
    // Skips the same pieces as the count above. If the two rules differed, the walk could pass the
    // end of the list.
    for (; PieceIndex < Pieces.Num(); ++PieceIndex)
    {
        const FRoadPiece& Piece = Pieces[PieceIndex];
        if (bSkipDeadEnds && Piece.bDeadEndBranch)
            continue;
        if (Spot < Piece.Points.Num())
            break;
        Spot -= Piece.Points.Num();
    }
    const FRoadPiece& Piece = Pieces[PieceIndex];
    const bool bForward = Stream.FRand() < 0.5f;
    // Both cases name the same spot on the road: with 10 points, Spot 2 is travel index 2 forwards
    // and 7 backwards.
    const int32 TravelIndex = bForward ? static_cast<int32>(Spot) : Piece.Points.Num() - 1 - static_cast<int32>(Spot);
    OutLocation = LanePointOf(PieceIndex, bForward, TravelIndex);
    const FVector Heading =
        RoadTravelPoint(Piece, bForward, TravelIndex + 1) - RoadTravelPoint(Piece, bForward, TravelIndex - 1);
    OutRotation = FRotator(0.0, RoadYawOf(Heading), 0.0);
    return true;
}

// ---- Routes -----------------------------------------------------------------------------------

bool URoadNetworkSubsystem::FindRoute(const FVector& From, const FVector& To, TArray<FVector>& OutPoints,
                                      float MaxSnapDistance)
{
    EnsureBuilt();
    OutPoints.Reset();
    FRoadLaneRef StartLane, TargetLane;
    // The direction passed here does not affect the route, because the piece and nearest point do
    // not depend on it and the indices are turned back to forward counting below.
    if (!FindNearestLane(From, FVector(1.0, 0.0, 0.0), StartLane, MaxSnapDistance) ||
        !FindNearestLane(To, FVector(1.0, 0.0, 0.0), TargetLane, MaxSnapDistance))
        return false;
    const int32 S = StartLane.PieceIndex, T = TargetLane.PieceIndex;
    const FRoadPiece& StartPiece = Pieces[S];
    const FRoadPiece& TargetPiece = Pieces[T];
    const int32 CountS = StartPiece.Points.Num(), CountT = TargetPiece.Points.Num();
    const int32 Ls = StartLane.bForward ? StartLane.PointIndex : CountS - 1 - StartLane.PointIndex;
    const int32 Lt = TargetLane.bForward ? TargetLane.PointIndex : CountT - 1 - TargetLane.PointIndex;

    // Both ends on one piece: follows that piece directly without a search. The order of the two
    // indices decides the travel direction and so the side of the road.
    if (S == T)
    {
        if (Lt >= Ls)
            for (int32 Index = Ls; Index <= Lt; ++Index)
                OutPoints.Add(LanePointOf(S, true, Index));
        else
            for (int32 Index = Ls; Index >= Lt; --Index)
                OutPoints.Add(LanePointOf(S, false, CountS - 1 - Index));
        return !OutPoints.IsEmpty();
    }

    // Shortest path over the nodes, piece lengths as costs.
    const int32 NodeCount = Nodes.Num();
    // FLT_MAX marks a node not reached, and -1 in ViaNode marks one reached straight from the
    // start piece.
    std::vector<float> Cost(NodeCount, FLT_MAX);
    std::vector<int32> ViaPiece(NodeCount, -1), ViaNode(NodeCount, -1);
    using FEntry = std::pair<float, int32>;
    std::priority_queue<FEntry, std::vector<FEntry>, std::greater<FEntry>> Heap;
    // Treats the samples as evenly spaced: index 3 of 10 points on a piece of 900 is 300 from its
    // start.
    const float D = CountS < 2 ? 0.f : Ls * StartPiece.LengthCm / (CountS - 1);
    Cost[StartPiece.StartNode] = D;
    // The minimum matters for a loop, whose two ends are one node: the shorter way round is kept.
    Cost[StartPiece.EndNode] = std::min(Cost[StartPiece.EndNode], StartPiece.LengthCm - D);
    Heap.push({Cost[StartPiece.StartNode], StartPiece.StartNode});
    Heap.push({Cost[StartPiece.EndNode], StartPiece.EndNode});
    while (!Heap.empty())
    {
        const auto [NodeCost, Node] = Heap.top();
        Heap.pop();
        // The heap has no way to lower an entry, so a better cost is pushed as a new one. Older,
        // dearer entries for the same node are dropped here.
        if (NodeCost > Cost[Node])
            continue;
        for (const int32 PieceIndex : Nodes[Node].Pieces)
        {
            const FRoadPiece& Piece = Pieces[PieceIndex];
            const int32 Other = Piece.StartNode == Node ? Piece.EndNode : Piece.StartNode;
            const float NewCost = NodeCost + Piece.LengthCm;
            // Strictly cheaper only, so a loop piece, which leads back to its own node at a higher
            // cost, changes nothing.
            if (NewCost < Cost[Other])
            {
                Cost[Other] = NewCost;
                ViaPiece[Other] = PieceIndex;
                ViaNode[Other] = Node;
                Heap.push({NewCost, Other});
            }
        }
    }

    const float Dt = CountT < 2 ? 0.f : Lt * TargetPiece.LengthCm / (CountT - 1);
    const float CostStart = Cost[TargetPiece.StartNode], CostEnd = Cost[TargetPiece.EndNode];
    if (CostStart == FLT_MAX && CostEnd == FLT_MAX)
        return false;
    // Compares the whole trip through either end. With costs 500 and 400, a piece of 600 and the
    // target 100 from its start, it is 600 against 900, so the start wins although the other end
    // is reached sooner. An unreached end is ruled out first.
    const bool bEnterAtStart =
        CostStart != FLT_MAX && (CostEnd == FLT_MAX || CostStart + Dt <= CostEnd + TargetPiece.LengthCm - Dt);
    const int32 Entry = bEnterAtStart ? TargetPiece.StartNode : TargetPiece.EndNode;

    // Back from the target's entry to the node the search started from.
    TArray<std::pair<int32, int32>> Chain; // (piece, node it is entered from)
    int32 WalkNode = Entry;
    // Stops at a node without a predecessor; the step limit bounds the walk even if the links
    // formed a circle.
    for (int32 Steps = 0; Steps < NodeCount && ViaNode[WalkNode] >= 0; ++Steps)
    {
        // Collected from the target back to the start, which is why the loop that adds the points
        // runs from the last link to the first.
        Chain.Add({ViaPiece[WalkNode], ViaNode[WalkNode]});
        WalkNode = ViaNode[WalkNode];
    }

    // Start stretch: along S from the start point to the node the walk ended at.
    bool bStartForward = WalkNode == StartPiece.EndNode;
    // For a loop both ends are the same node, so the test above cannot tell the directions apart;
    // the shorter way out is taken.
    if (StartPiece.StartNode == StartPiece.EndNode)
        bStartForward = StartPiece.LengthCm - D < D;
    // Ls counts forwards, so it is mirrored when the start piece is left backwards.
    for (int32 Index = bStartForward ? Ls : CountS - 1 - Ls; Index < CountS; ++Index)
        OutPoints.Add(LanePointOf(S, bStartForward, Index));

    const float Spacing = RoadSettings()->SampleSpacingCm;
    TArray<FVector> Lane;
    auto AppendTurnInto = [&](const TArray<FVector>& Next) {
        // An entry direction needs two points. With fewer, the lanes are joined without a
        // connector.
        if (OutPoints.Num() < 2 || Next.IsEmpty())
            return;
        // A copy: the connector's points go onto OutPoints, which may move its storage.
        const FVector Last = OutPoints.Last();
        const FVector EntryDirection = Last - OutPoints[OutPoints.Num() - 2];
        const FVector ExitDirection = Next.Num() > 1 ? Next[1] - Next[0] : Next[0];
        BuildConnectorPoints(Last, EntryDirection, Next[0], ExitDirection, Spacing, OutPoints);
    };
    for (int32 Link = Chain.Num() - 1; Link >= 0; --Link)
    {
        const int32 PieceIndex = Chain[Link].first;
        // Entered at its StartNode, the piece is driven forwards; entered at its EndNode,
        // backwards.
        const bool bForward = Pieces[PieceIndex].StartNode == Chain[Link].second;
        Lane.Reset();
        for (int32 Index = 0; Index < Pieces[PieceIndex].Points.Num(); ++Index)
            Lane.Add(LanePointOf(PieceIndex, bForward, Index));
        const bool bTurn = OutPoints.Num() > 1;
        if (bTurn)
            AppendTurnInto(Lane);
        OutPoints.Append(Lane);
    }

    // Target stretch: along T from its entry node to the target point.
    Lane.Reset();
    // The number of steps from the entry end to the target: Lt from the start, or the mirrored
    // index from the end.
    const int32 LastTravel = bEnterAtStart ? Lt : CountT - 1 - Lt;
    for (int32 Index = 0; Index <= LastTravel; ++Index)
        Lane.Add(LanePointOf(T, bEnterAtStart, Index));
    AppendTurnInto(Lane);
    OutPoints.Append(Lane);
    return !OutPoints.IsEmpty();
}

void URoadNetworkSubsystem::BuildConnectorPoints(const FVector& P, const FVector& InA, const FVector& Q,
                                                 const FVector& InB, float Spacing, TArray<FVector>& OutPoints)
{
    const double R = FVector::Dist(P, Q);
    // Ends less than 30 apart are close enough to be joined directly.
    if (R < 30.0)
        return;
    // A spacing of zero or less would never end the splitting.
    const double S = std::max<double>(Spacing, 1.0);
    const FVector A = RoadFlatNormal(InA);
    const FVector B = RoadFlatNormal(InB);
    const double Dot = A | B;
    // Dot is the cosine of the turn and Cross its signed sine; both directions are flat, so the
    // corner is solved horizontally.
    const double Cross = A.X * B.Y - A.Y * B.X;

    // Needs a turn of about 10 to 120 degrees. Nearly parallel lines meet too far off, or not at
    // all, and Cross is the divisor below.
    if (Dot > -0.5 && std::abs(Cross) > 0.17)
    {
        // P + c A = Q - e B, horizontally.
        const double DX = Q.X - P.X, DY = Q.Y - P.Y;
        // C is the distance from P ahead to the corner and E the distance from the corner on to Q.
        // With P (0, 0) heading +X and Q (300, 200) heading +Y, C is 300 and E is 200.
        const double C = (DX * B.Y - DY * B.X) / Cross;
        const double E = (A.X * DY - A.Y * DX) / Cross;
        // The corner has to lie ahead of P and before Q, and within three times their distance;
        // otherwise the path would back up or swing out wide.
        if (C > 10.0 && E > 10.0 && C < 3.0 * R && E < 3.0 * R)
        {
            // The arc uses the shorter leg on both sides, and the rest of the longer one stays
            // straight. In the example M is 200: the arc runs from (100, 0) round the corner (300,
            // 0) to (300, 200).
            const double M = std::min(C, E);
            const FVector K = P + A * C;
            const FVector ArcStart = K - A * M;
            const FVector ArcEnd = K + B * M;
            TArray<FVector> Path;
            auto AddStraight = [&](const FVector& From, const FVector& To) {
                // Adds just the points between the two ends: a length of 250 at spacing 100 makes
                // 3 parts and so 2 points. A stretch shorter than the spacing adds none.
                const int32 Parts = static_cast<int32>(std::floor(FVector::Dist(From, To) / S)) + 1;
                for (int32 J = 1; J < Parts; ++J)
                    Path.Add(From + (To - From) * (static_cast<double>(J) / Parts));
            };
            AddStraight(P, ArcStart);
            Path.Add(ArcStart);
            const int32 ArcParts = std::max(4, static_cast<int32>(std::ceil(3.0 * M / S)));
            for (int32 J = 1; J < ArcParts; ++J)
            {
                const double U = static_cast<double>(J) / ArcParts;
                // A quadratic curve with the corner as its control point, so it leaves and joins
                // the straight stretches without a kink.
                Path.Add(ArcStart * ((1 - U) * (1 - U)) + K * (2 * (1 - U) * U) + ArcEnd * (U * U));
            }
            Path.Add(ArcEnd);
            AddStraight(ArcEnd, Q);

            double Travelled = 0.0;
            FVector Previous = P;
            for (const FVector& Point : Path)
            {
                Travelled += FVector::Dist(Previous, Point);
                Previous = Point;
                // Points almost on P or Q are dropped, as the lanes on either side already supply
                // those. Their distance has been counted above, so the heights after them stay
                // right.
                if (FVector::Dist2D(Point, P) < 10.0 || FVector::Dist2D(Point, Q) < 10.0)
                    continue;
                FVector Placed = Point;
                // The directions are flat, so the path has no slope of its own. Height is spread
                // by the distance travelled as a share of both legs.
                Placed.Z = P.Z + FMath::Clamp(Travelled / (C + E), 0.0, 1.0) * (Q.Z - P.Z);
                OutPoints.Add(Placed);
            }
            return;
        }
    }

    // A U-turn, a nearly straight run, or a corner out of bounds: one cubic curve.
    const bool bOpen = Dot >= -0.5;
    // The handles are longer for a sharp turn back, which makes the curve bulge out instead of
    // folding onto itself.
    const double H = (bOpen ? 0.45 : 0.67) * R;
    const FVector C1 = P + A * H;
    const FVector C2 = Q - B * H;
    // At least 2 parts, so one point or more is added. An open curve with R 400 and spacing 100
    // makes 5 parts and 4 points; P and Q themselves are left out.
    const int32 Parts = std::max(2, static_cast<int32>(std::ceil((bOpen ? 1.1 : 1.6) * R / S)));
    for (int32 J = 1; J < Parts; ++J)
    {
        const double U = static_cast<double>(J) / Parts, V = 1.0 - U;
        OutPoints.Add(P * (V * V * V) + C1 * (3 * V * V * U) + C2 * (3 * V * U * U) + Q * (U * U * U));
    }
}

// ---- Spots and polylines ----------------------------------------------------------------------

void URoadNetworkSubsystem::GatherNearbyRoadSpots(const FVector& Location, float Radius, float JunctionClearance,
                                                  float MinSpacing, int32 MaxCount, TArray<FTransform>& OutSpots)
{
    EnsureBuilt();
    OutSpots.Reset();
    if (MaxCount < 1)
        return;
    const bool bPenaliseDeadEnds = HasPieceOffDeadEnds();
    struct FCandidate
    {
        float Score;
        FVector Point;
        double Yaw;
    };
    std::vector<FCandidate> Candidates;
    for (int32 PieceIndex = 0; PieceIndex < Pieces.Num(); ++PieceIndex)
    {
        const FRoadPiece& Piece = Pieces[PieceIndex];
        const int32 Count = Piece.Points.Num();
        if (Count < 2)
            continue;
        for (int32 K = 0; K < Count; ++K)
        {
            const FVector& Point = Piece.Points[K];
            if (FVector::Dist2D(Point, Location) > Radius)
                continue;
            bool bNearJunction = false;
            // Just junction nodes keep spots away; a plain weld or a dead end does not.
            for (const int32 NodeIndex : {Piece.StartNode, Piece.EndNode})
                bNearJunction |=
                    Nodes[NodeIndex].bJunction && FVector::Dist2D(Nodes[NodeIndex].Location, Point) < JunctionClearance;
            if (bNearJunction)
                continue;
            // Works out the lane point for both directions at the same place on the road and keeps
            // the one nearer to the location, so the spot lies on the closer side.
            const FVector Forward = LanePointOf(PieceIndex, true, K);
            const FVector Backward = LanePointOf(PieceIndex, false, Count - 1 - K);
            const bool bForward = FVector::Dist2D(Forward, Location) <= FVector::Dist2D(Backward, Location);
            const int32 Travel = bForward ? K : Count - 1 - K;
            const FVector Heading = RoadFlatNormal(RoadTravelPoint(Piece, bForward, Travel + 1) -
                                                   RoadTravelPoint(Piece, bForward, Travel - 1));
            // Points without a usable direction are dropped, as a spot needs a yaw to face along
            // the road.
            if (std::abs(Heading.X) <= 0.0001 && std::abs(Heading.Y) <= 0.0001 && std::abs(Heading.Z) <= 0.0001)
                continue;
            const FVector Spot = bForward ? Forward : Backward;
            float Score = static_cast<float>(FVector::Dist2D(Spot, Location));
            // A dead-end spot 1000 away scores 4000 and so ranks behind a through road at 3500. It
            // is put back, not ruled out.
            if (Piece.bDeadEndBranch && bPenaliseDeadEnds)
                Score += RoadDeadEndSpotPenaltyCm;
            Candidates.push_back({Score, Spot, RoadYawOf(Heading)});
        }
    }
    // The stable sort keeps equal scores in graph order, so the same input gives the same spots.
    std::stable_sort(Candidates.begin(), Candidates.end(),
                     [](const FCandidate& L, const FCandidate& R) { return L.Score < R.Score; });
    for (const FCandidate& Candidate : Candidates)
    {
        if (OutSpots.Num() >= MaxCount)
            break;
        bool bTooClose = false;
        // Spots are accepted best first and a later one too near an accepted one is dropped, so
        // the better of two close spots survives.
        for (const FTransform& Accepted : OutSpots)
            bTooClose |= FVector::Dist2D(Accepted.GetLocation(), Candidate.Point) < MinSpacing;
        if (!bTooClose)
            OutSpots.Add(FTransform(FRotator(0.0, Candidate.Yaw, 0.0), Candidate.Point, FVector(1.0, 1.0, 1.0)));
    }
}

void URoadNetworkSubsystem::GetRoadPolylines(TArray<TArray<FVector>>& OutPolylines, TArray<uint8>* OutDualFlags)
{
    EnsureBuilt();
    OutPolylines.Reset();
    for (const FRoadPiece& Piece : Pieces)
        OutPolylines.Add(Piece.Points);
    // Roads cut out by exclusion zones are included here, after the others, although the lane and
    // route queries do not see them.
    OutPolylines.Append(ExcludedPolylines);
    if (!OutDualFlags)
        return;
    OutDualFlags->Reset();
    // Follows the order of the polylines above, so each flag belongs to the line with the same
    // index.
    for (const FRoadPiece& Piece : Pieces)
        OutDualFlags->Add(Piece.bDual ? 1 : 0);
    OutDualFlags->Append(ExcludedDualFlags);
}

// ---- Road blockers ----------------------------------------------------------------------------

void URoadNetworkSubsystem::RegisterRoadBlocker(AActor* Actor)
{
    if (!Actor)
        return;
    // An actor is listed once however often it is registered, which also lets the tag scan run
    // again after a level change.
    for (const TWeakObjectPtr<AActor>& Entry : RoadBlockers)
        if (Entry.Get() == Actor)
            return;
    RoadBlockers.Add(TWeakObjectPtr<AActor>(Actor));
}

void URoadNetworkSubsystem::UnregisterRoadBlocker(AActor* Actor)
{
    // Also clears out entries whose actor is gone.
    RoadBlockers.RemoveAll([Actor](const TWeakObjectPtr<AActor>& Entry) {
        AActor* Listed = Entry.Get();
        return !Listed || Listed == Actor;
    });
}

const TArray<TWeakObjectPtr<AActor>>& URoadNetworkSubsystem::GetRoadBlockers()
{
    UWorld* World = GetWorld();
    // The scan walks over the actors once and again only after a level change. An actor tagged
    // later has to register itself. Without a world the scan stays due.
    if (!bTaggedObstaclesScanned && World)
    {
        bTaggedObstaclesScanned = true;
        for (FActorIterator It(World); It; ++It)
            if (It->ActorHasTag(FKelpmoorNames::TrafficObstacle))
                RegisterRoadBlocker(*It);
    }
    // Entries are weak and go stale when their actor is destroyed, so they are cleared before the
    // list is handed out. The caller gets the live list, not a copy.
    RoadBlockers.RemoveAll([](const TWeakObjectPtr<AActor>& Entry) { return !Entry.Get(); });
    return RoadBlockers;
}

// ---- Console ----------------------------------------------------------------------------------

TArray<FString> URoadNetworkSubsystem::GetStatsLines()
{
    EnsureBuilt();
    int32 JunctionNodes = 0, DeadEnds = 0, DeadEndBranchPieces = 0;
    // An ordered map, so the second line reads from the smallest piece count upwards.
    std::map<int32, int32> NodesByPieceCount;
    for (const FRoadNode& Node : Nodes)
    {
        JunctionNodes += Node.bJunction ? 1 : 0;
        // Goes by listed pieces, and a loop is listed once at its node.
        DeadEnds += Node.Pieces.Num() == 1 ? 1 : 0;
        ++NodesByPieceCount[Node.Pieces.Num()];
    }
    double LengthCm = 0.0;
    for (const FRoadPiece& Piece : Pieces)
    {
        LengthCm += Piece.LengthCm;
        DeadEndBranchPieces += Piece.bDeadEndBranch ? 1 : 0;
    }
    TArray<FString> Lines;
    Lines.Add(FString::Printf(TEXT("Traffic.Stats: %d road pieces (%.2f km, %d on dead-end branches), %d nodes, "
                                   "%d junction nodes, %d dead ends, %d cut out by exclusion zones"),
                              Pieces.Num(), LengthCm / 100000.0, DeadEndBranchPieces, Nodes.Num(), JunctionNodes,
                              DeadEnds, ExcludedPolylines.Num()));
    FString ByCount = TEXT("Traffic.Stats: nodes by pieces listed:");
    for (const auto& [PieceCount, NodeCount] : NodesByPieceCount)
        ByCount +=
            FString::Printf(TEXT(" %d piece%s: %d;"), PieceCount, PieceCount == 1 ? TEXT("") : TEXT("s"), NodeCount);
    // Says "none" for an empty graph; otherwise the last separator is taken off.
    if (NodesByPieceCount.empty())
        ByCount += TEXT(" none");
    else
        ByCount.RemoveFromEnd(TEXT(";"));
    Lines.Add(ByCount);
    return Lines;
}

int32 URoadNetworkSubsystem::DrawRoads(float Seconds)
{
    EnsureBuilt();
    UWorld* World = GetWorld();
    if (!World)
        return 0;
    const FColor Road(0, 255, 255), DeadEndBranch(255, 140, 0), CutOut(255, 0, 0);
    // Raises the drawing by 30, so that it does not sink into the road surface.
    const FVector Lift(0.0, 0.0, 30.0);
    auto DrawLine = [&](const TArray<FVector>& Points, const FColor& Color) {
        for (int32 Index = 1; Index < Points.Num(); ++Index)
            DrawDebugLine(World, Points[Index - 1] + Lift, Points[Index] + Lift, Color, false, Seconds, 0, 20.f);
    };
    for (const FRoadPiece& Piece : Pieces)
        DrawLine(Piece.Points, Piece.bDeadEndBranch ? DeadEndBranch : Road);
    for (const TArray<FVector>& Points : ExcludedPolylines)
        DrawLine(Points, CutOut);
    // Green marks junctions, red loose ends and yellow plain nodes where three or more pieces
    // meet. A plain node joining two pieces is just a seam in one road and gets no mark.
    for (const FRoadNode& Node : Nodes)
    {
        if (Node.bJunction)
            DrawDebugSphere(World, Node.Location + Lift, 250.f, 12, FColor(0, 255, 0), false, Seconds, 0, 10.f);
        else if (Node.Pieces.Num() == 1)
            DrawDebugSphere(World, Node.Location + Lift, 150.f, 8, FColor(255, 0, 0), false, Seconds, 0, 10.f);
        else if (Node.Pieces.Num() >= 3)
            DrawDebugSphere(World, Node.Location + Lift, 200.f, 10, FColor(255, 255, 0), false, Seconds, 0, 10.f);
    }
    // Counts the pieces in the graph; the cut-out lines drawn in red are not included.
    return Pieces.Num();
}

void URoadNetworkSubsystem::ConsoleStats(const TArray<FString>& Words, UWorld* World)
{
    URoadNetworkSubsystem* Roads = Get(World);
    if (!Roads)
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Traffic.Stats: no road network in this world"));
        return;
    }
    for (const FString& Line : Roads->GetStatsLines())
        UE_LOG(LogKelpmoor, Display, TEXT("%s"), *Line);
}

void URoadNetworkSubsystem::ConsoleDrawRoads(const TArray<FString>& Words, UWorld* World)
{
    URoadNetworkSubsystem* Roads = Get(World);
    if (!Roads)
    {
        UE_LOG(LogKelpmoor, Display, TEXT("Traffic.DrawRoads: no road network in this world"));
        return;
    }
    float Seconds = RoadDrawDefaultSeconds;
    // Text that is not a number reads as 0, so it falls back to the default time, as zero and
    // negative values do.
    if (!Words.IsEmpty() && FCString::Atof(*Words[0]) > 0.f)
        Seconds = FCString::Atof(*Words[0]);
    // Draws first, because this call may build the graph and the node count logged below is read
    // from it.
    const int32 Drawn = Roads->DrawRoads(Seconds);
    UE_LOG(LogKelpmoor, Display, TEXT("Traffic.DrawRoads: %d road pieces and %d nodes drawn for %.0f s"), Drawn,
           Roads->Nodes.Num(), Seconds);
}
