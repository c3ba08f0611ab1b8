/*
 * Builds road networks out of spline and junction meshes, then checks the resulting graph of
 * pieces and nodes and the lanes, routes, spots and blockers read from it. One fixture opens a
 * saved level with known coordinates; the other starts bare and spawns roads just either side of a
 * threshold. Piece and node indices belong to one build, so tests look them up by coordinates or,
 * in the bare level, rely on spawn order. Queries such as FindRoute and GetRoadPolylines rebuild a
 * network marked dirty, so a test can change the world and simply ask. The last tests run the game
 * as a separate process and read its log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/FileHelper.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/LevelStreamingDynamic.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/DrawDebugHelpers.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/World/LiftBridge.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Kelpmoor/World/TrafficExclusionZone.h"
#include "Kelpmoor/World/TrafficSettings.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"
#include "Support/PlayTest.h"

namespace {
const TCHAR* const RoadTestLevel = TEXT("/Game/Test/Roads/L_RoadNetworkTest");
const TCHAR* const RoadMesh = TEXT("/Game/Test/Roads/SM_Test_Road_Path.SM_Test_Road_Path");
const TCHAR* const JunctionMesh = TEXT("/Game/Test/Roads/SM_Test_Junction_T.SM_Test_Junction_T");

// The test level: a square loop of 10 000 cm with a T-junction mesh at (5000, 0) on its south side, a
// stem from the junction south to a dead end at (5000, -6000), a dual east side, a north side ending
// 100 cm short of the corner, and a kerb spline that is no road.
class RoadNetworkTest : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use Roads without
    // checking it. The subsystem belongs to the world that Play opened and must not be used beyond
    // it.
    void SetUp() override
    {
        ASSERT_NE(Play.OpenLevel(RoadTestLevel), nullptr);
        Roads = URoadNetworkSubsystem::Get(Play.World());
        ASSERT_NE(Roads, nullptr);
    }

    // The piece whose first point is (about) there.
    int32 PieceFrom(const FVector& Start)
    {
        // Building first makes the returned index refer to the current network. The index goes
        // stale at the next build, so tests call this again after changing zones or levels.
        Roads->EnsureBuilt();
        for (int32 Index = 0; Index < Roads->Pieces.Num(); ++Index)
            if (FVector::Dist(Roads->Pieces[Index].Points[0], Start) < 1.0)
                return Index;
        // A piece that merely ends at the location does not match: the stem ends at (5000, -6000,
        // 0), but a search there gives -1 until the streamed annex brings a piece that starts
        // there.
        return -1;
    }

    // Unlike PieceFrom this does not build, so the caller must have done so. The distance includes
    // height, and a junction node sits at its mesh box's centre, so the test level's junction is
    // found at Z 10, not at the road's Z 0.
    int32 NodeNear(const FVector& Location)
    {
        for (int32 Index = 0; Index < Roads->Nodes.Num(); ++Index)
            if (FVector::Dist(Roads->Nodes[Index].Location, Location) < 1.0)
                return Index;
        return -1;
    }

    ATrafficExclusionZone* SpawnZone(const FVector& Centre, const FVector& Extent)
    {
        ATrafficExclusionZone* Zone = Play.Spawn<ATrafficExclusionZone>(Centre);
        // The extent is a half-size: 500 around X 5000 covers 4500 to 5500. It may be set after
        // the spawn because beginning play just marks the network dirty; the box is read at the
        // next build.
        Zone->Box->SetBoxExtent(Extent);
        return Zone;
    }

    FPlayTest Play;
    URoadNetworkSubsystem* Roads = nullptr;
};

// A bare level with road and junction meshes spawned in code, for the build's thresholds.
class RoadNetworkBuildTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The empty callback adds nothing to the level, so the pieces a test finds come from the
        // roads it spawned itself.
        Play.OpenBuiltLevel([](UWorld&) {});
        Roads = URoadNetworkSubsystem::Get(Play.World());
        ASSERT_NE(Roads, nullptr);
    }

    // A straight road spline mesh (tangents along the road) of the given mesh.
    AActor* SpawnRoad(const FVector& Start, const FVector& End, const TCHAR* Mesh = RoadMesh)
    {
        AActor* Actor = Play.Spawn<AActor>();
        auto* Spline = NewObject<USplineMeshComponent>(Actor, FName(TEXT("Road")));
        Actor->AddOwnedComponent(Spline);
        Actor->SetRootComponent(Spline);
        Spline->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, Mesh));
        // With both tangents equal to End - Start the Hermite curve reduces to Start + t * (End -
        // Start), a straight line run at constant speed, so equal steps of t are equal distances.
        // The actor stands at the origin, which makes these local positions world positions too.
        Spline->SetStartAndEnd(Start, End - Start, End, End - Start);
        Spline->RegisterComponent();
        Spawned.Add(Actor);
        return Actor;
    }

    AActor* SpawnJunction(const FVector& Location, const FVector& Scale = FVector(1, 1, 1))
    {
        AStaticMeshActor* Actor = Play.Spawn<AStaticMeshActor>(Location);
        Actor->SetActorScale3D(Scale);
        Actor->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, JunctionMesh));
        Spawned.Add(Actor);
        return Actor;
    }

    // Resets a test between cases. The explicit rebuild leaves an empty network, so the next case
    // can count pieces from zero and index them in the order it spawns them.
    void ClearSpawned()
    {
        for (AActor* Actor : Spawned)
            Actor->Destroy();
        Spawned.Reset();
        Roads->BuildRoadNetwork();
    }

    FPlayTest Play;
    URoadNetworkSubsystem* Roads = nullptr;
    TArray<AActor*> Spawned;
};

// Gives the longest 3D step between neighbouring points, and 0 for a list of fewer than two. A
// missing turn path in a route shows up here as one long step.
double RoadMaxGap(const TArray<FVector>& Points)
{
    double Gap = 0.0;
    for (int32 Index = 1; Index < Points.Num(); ++Index)
        Gap = std::max(Gap, FVector::Dist(Points[Index - 1], Points[Index]));
    return Gap;
}

// Compares points, not the segments between them, and ignores height. The radius must therefore
// cover the lane's sideways offset as well as half the point spacing: for a 300 cm lane with
// points 100 cm apart the nearest point can be about 304 cm from the centreline, so callers pass
// 400.
bool RoadPassesNear(const TArray<FVector>& Points, const FVector& Location, double WithinCm)
{
    for (const FVector& Point : Points)
        if (FVector::Dist2D(Point, Location) < WithinCm)
            return true;
    return false;
}

TEST_F(RoadNetworkTest, TestLevelBuildsALoopWithATJunctionAndADeadEndStem)
{
    EXPECT_GE(Roads->BuildRevision, 1) << "traffic spawning built the network as the world began play";
    // Setting the flag by hand forces a build whatever happened at begin play, which gives the
    // revision comparison below a known start.
    Roads->bDirty = true;
    Roads->EnsureBuilt();
    EXPECT_FALSE(Roads->bDirty);
    const int32 Revision = Roads->BuildRevision;
    Roads->EnsureBuilt(); // clean: no second build
    EXPECT_EQ(Roads->BuildRevision, Revision);

    ASSERT_EQ(Roads->Pieces.Num(), 6) << "five loop sides and the stem; the kerb is no road";
    ASSERT_EQ(Roads->Nodes.Num(), 6);

    const int32 Junction = NodeNear(FVector(5000, 0, 10));
    ASSERT_NE(Junction, -1) << "the junction node sits at the centre of the junction mesh's box";
    EXPECT_TRUE(Roads->Nodes[Junction].bJunction);
    EXPECT_EQ(Roads->Nodes[Junction].Pieces.Num(), 3);
    const int32 DeadEnd = NodeNear(FVector(5000, -6000, 0));
    ASSERT_NE(DeadEnd, -1);
    EXPECT_EQ(Roads->Nodes[DeadEnd].Pieces.Num(), 1);
    EXPECT_FALSE(Roads->Nodes[DeadEnd].bJunction);

    // The north side ends 100 cm short of the corner and is welded to the west side there.
    const FRoadPiece& North = Roads->Pieces[PieceFrom(FVector(10000, 10000, 0))];
    const FRoadPiece& West = Roads->Pieces[PieceFrom(FVector(0, 10000, 0))];
    // The 100 cm gap is inside the welding tolerance, so both ends share one node. Without the
    // weld the loop would be open here and its pieces would count as dead-end branches.
    EXPECT_EQ(North.EndNode, West.StartNode);

    const FRoadPiece& SouthWest = Roads->Pieces[PieceFrom(FVector(0, 0, 0))];
    EXPECT_EQ(SouthWest.Points.Num(), 46); // 4500 cm at 100 cm
    EXPECT_NEAR(SouthWest.LengthCm, 4500.f, 0.01f);
    // The piece stops at X 4500, 500 cm short of the junction's centre at 5000. It is joined
    // because its end lies within reach of the junction mesh's box, not because the ends meet.
    EXPECT_EQ(SouthWest.EndNode, Junction);
    EXPECT_FALSE(SouthWest.bDual);
    EXPECT_TRUE(Roads->Pieces[PieceFrom(FVector(10000, 0, 0))].bDual);

    // Only the stem leads to a dead end; the loop's pieces do not.
    for (const FRoadPiece& Piece : Roads->Pieces)
        EXPECT_EQ(Piece.bDeadEndBranch, Piece.StartNode == DeadEnd || Piece.EndNode == DeadEnd);

    // The capture has to exist before the command runs, since the lines it checks are logged
    // during that call.
    FLogCapture Log;
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.Stats"), Play.World());
    EXPECT_TRUE(Log.Contains(TEXT("6 road pieces"))) << "pieces";
    EXPECT_TRUE(Log.Contains(TEXT("6 nodes, 1 junction nodes, 1 dead ends")));
    // The four corners list two pieces, the T three and the stem's far end one. As a cross-check,
    // 1 x 1 + 4 x 2 + 1 x 3 = 12, which is the two ends of six pieces.
    EXPECT_TRUE(Log.Contains(TEXT("nodes by pieces listed: 1 piece: 1; 2 pieces: 4; 3 pieces: 1")));
}

TEST_F(RoadNetworkTest, DrawRoadsLeavesDebugLinesInTheNetworksColours)
{
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.DrawRoads 5"), Play.World());
    int32 Cyan = 0, Orange = 0, Spheres = 0;
    for (const FDebugDrawRecord& Record : GetDebugDrawRecords(Play.World()))
    {
        // A comparison adds 0 or 1, so each sum counts the records of its kind and colour.
        Cyan += Record.Kind == EDebugDrawKind::Line && Record.Color == FColor(0, 255, 255);
        Orange += Record.Kind == EDebugDrawKind::Line && Record.Color == FColor(255, 140, 0);
        Spheres += Record.Kind == EDebugDrawKind::Sphere;
        EXPECT_NEAR(Record.ExpireTime, Play.World()->GetTimeSeconds() + 5.0, 0.01);
    }
    EXPECT_GT(Cyan, 100);
    // The stem runs from Y -500 to -6000, so 5500 cm at 100 cm gives 55 steps and 56 points, with
    // one line per step. Orange thus marks the dead-end branch and cyan the loop.
    EXPECT_EQ(Orange, 55) << "the stem's 56 points";
    // The four ordinary corner nodes get no sphere, or the count would be 6.
    EXPECT_EQ(Spheres, 2) << "the junction and the dead end";
    Play.StepSeconds(5.5);
    EXPECT_EQ(GetDebugDrawRecords(Play.World()).Num(), 0);
}

TEST_F(RoadNetworkBuildTest, PieceLengthsAndPointCounts)
{
    // Probes the shortest length that makes a piece (50 cm), the usual spacing of 100 cm (15000 /
    // 100 + 1 = 151 points) and the cap of 400 points. At 50000 cm that spacing would need 501
    // points, so the cap stretches the steps to 50000 / 399, about 125 cm.
    const struct
    {
        double LengthCm;
        int32 ExpectedPoints; // 0: no piece
    } Cases[] = {{49.0, 0}, {50.0, 2}, {15000.0, 151}, {50000.0, 400}};
    for (const auto& Case : Cases)
    {
        SpawnRoad(FVector(0, 0, 0), FVector(Case.LengthCm, 0, 0));
        Roads->BuildRoadNetwork();
        if (Case.ExpectedPoints == 0)
        {
            EXPECT_EQ(Roads->Pieces.Num(), 0) << Case.LengthCm;
        }
        else
        {
            ASSERT_EQ(Roads->Pieces.Num(), 1) << Case.LengthCm;
            EXPECT_EQ(Roads->Pieces[0].Points.Num(), Case.ExpectedPoints) << Case.LengthCm;
            // The last point must land on the spline's end even where the cap has changed the
            // spacing, because welding and junction capture work from piece ends.
            EXPECT_TRUE(Roads->Pieces[0].Points.Last().Equals(FVector(Case.LengthCm, 0, 0), 1e-6));
        }
        ClearSpawned();
    }

    // A curved spline follows its Hermite curve, placed by the component's world transform.
    AActor* Curve = SpawnRoad(FVector(0, 0, 0), FVector(1000, 1000, 0));
    auto* Spline = Curve->FindComponentByClass<USplineMeshComponent>();
    // Replaces the straight tangents, so the road leaves along X and arrives along Y. Moving the
    // actor up by 300 afterwards shows whether the build applies the component's transform.
    Spline->SetStartTangent(FVector(2000, 0, 0));
    Spline->SetEndTangent(FVector(0, 2000, 0));
    Curve->SetActorLocation(FVector(0, 0, 300));
    Roads->BuildRoadNetwork();
    ASSERT_EQ(Roads->Pieces.Num(), 1);
    const TArray<FVector>& Points = Roads->Pieces[0].Points;
    const int32 K = Points.Num() / 2;
    // Point K of N stands for the curve parameter K / (N - 1), so that index 0 is the start and N
    // - 1 the end. EvaluatePosition answers in the component's own space, hence the 300 cm added
    // for the actor's height.
    const FVector Expected = Spline->EvaluatePosition(static_cast<float>(K) / (Points.Num() - 1)) + FVector(0, 0, 300);
    EXPECT_TRUE(Points[K].Equals(Expected, 0.05)) << *Points[K].ToString();
    EXPECT_TRUE(Points.Last().Equals(FVector(1000, 1000, 300), 1e-6));
    // The straight distance between the ends is about 1414.2 cm, so a length above that shows that
    // the curve was measured and not its chord.
    EXPECT_GT(Roads->Pieces[0].LengthCm, 1414.f);
}

TEST_F(RoadNetworkBuildTest, PieceEndsWeldWithinTheTolerancesAndJunctionsCapture)
{
    struct FCase
    {
        const char* Name;
        FVector SecondStart;
        bool bShared;
    };
    // Horizontal and vertical distance have separate limits, 150 and 200 cm, and both are
    // exclusive. The first case is about 249 cm apart in 3D and still welds, because 149 and 199
    // each pass their own limit.
    const FCase Cases[] = {
        {"149 cm apart, 199 cm higher", FVector(1149, 0, 199), true},
        {"150 cm apart", FVector(1150, 0, 0), false},
        {"200 cm higher", FVector(1000, 0, 200), false},
    };
    for (const FCase& Case : Cases)
    {
        SpawnRoad(FVector(0, 0, 0), FVector(1000, 0, 0));
        SpawnRoad(Case.SecondStart, Case.SecondStart + FVector(1000, 0, 0));
        Roads->BuildRoadNetwork();
        ASSERT_EQ(Roads->Pieces.Num(), 2) << Case.Name;
        EXPECT_EQ(Roads->Pieces[0].EndNode == Roads->Pieces[1].StartNode, Case.bShared) << Case.Name;
        // Two pieces have four ends. A welded pair shares one node and leaves three.
        EXPECT_EQ(Roads->Nodes.Num(), Case.bShared ? 3 : 4) << Case.Name;
        ClearSpawned();
    }

    // The junction box reaches 600 cm from its centre, plus 300 cm of capture.
    SpawnJunction(FVector(0, 0, 0));
    // The spawn order of these four roads matters, since the checks below index Pieces by it.
    SpawnRoad(FVector(-3000, 0, 0), FVector(-899, 0, 0));   // 299 cm outside the box
    SpawnRoad(FVector(0, -3000, 0), FVector(0, -901, 0));   // 301 cm outside
    SpawnRoad(FVector(-200, 0, 0), FVector(200, 0, 0));     // within the junction
    SpawnRoad(FVector(3000, 0, 510), FVector(500, 0, 510)); // inside the box, but 500 cm above its centre
    Roads->BuildRoadNetwork();
    ASSERT_EQ(Roads->Pieces.Num(), 3) << "the piece within one junction is dropped";
    const FRoadNode& Captured = Roads->Nodes[Roads->Pieces[0].EndNode];
    EXPECT_TRUE(Captured.bJunction);
    EXPECT_TRUE(Captured.Location.Equals(FVector(0, 0, 10), 1e-6)) << "at the box centre";
    EXPECT_FALSE(Roads->Nodes[Roads->Pieces[1].EndNode].bJunction);
    // The third road was dropped, so index 2 is the fourth one spawned. Its end at Z 510 is
    // horizontally well within the box, which shows that height alone can keep an end out of a
    // junction.
    EXPECT_FALSE(Roads->Nodes[Roads->Pieces[2].EndNode].bJunction);
    ClearSpawned();

    // A junction scaled up 2x along X reaches twice as far that way, and its capture margin stays 300 cm.
    SpawnJunction(FVector(0, 0, 0), FVector(2, 1, 1));
    // The scaled box reaches 1200 cm along X and the margin takes that to 1500, so an end at 1499
    // is caught and one at 1501 is not. Were the margin scaled too, the reach would be 1800 and
    // both would be caught.
    SpawnRoad(FVector(-5000, 0, 0), FVector(-1499, 0, 0));
    SpawnRoad(FVector(5000, 0, 0), FVector(1501, 0, 0));
    Roads->BuildRoadNetwork();
    ASSERT_EQ(Roads->Pieces.Num(), 2);
    EXPECT_TRUE(Roads->Nodes[Roads->Pieces[0].EndNode].bJunction);
    EXPECT_FALSE(Roads->Nodes[Roads->Pieces[1].EndNode].bJunction);
}

TEST_F(RoadNetworkBuildTest, ChainWithoutALoopIsAllDeadEndBranches)
{
    // Three pieces in a row with open ends. The middle one touches no dead end itself, so it is
    // flagged only if the mark spreads inwards from the outer pieces.
    SpawnRoad(FVector(0, 0, 0), FVector(1000, 0, 0));
    SpawnRoad(FVector(1000, 0, 0), FVector(2000, 0, 0));
    SpawnRoad(FVector(2000, 0, 0), FVector(2000, 1000, 0));
    Roads->BuildRoadNetwork();
    ASSERT_EQ(Roads->Pieces.Num(), 3);
    for (const FRoadPiece& Piece : Roads->Pieces)
        EXPECT_TRUE(Piece.bDeadEndBranch);

    // A piece that starts and ends at one ordinary node is a loop, and stays.
    ClearSpawned();
    AActor* Ring = SpawnRoad(FVector(0, 0, 0), FVector(0, 0, 0));
    // With equal ends SpawnRoad sets zero tangents, which would shrink the curve to a single
    // point. These tangents make it swing out to (750, 0, 0) at half way and come back to where it
    // began.
    Ring->FindComponentByClass<USplineMeshComponent>()->SetStartTangent(FVector(3000, 3000, 0));
    Ring->FindComponentByClass<USplineMeshComponent>()->SetEndTangent(FVector(-3000, 3000, 0));
    SpawnRoad(FVector(0, 0, 0), FVector(-1000, 0, 0));
    Roads->BuildRoadNetwork();
    ASSERT_EQ(Roads->Pieces.Num(), 2);
    EXPECT_EQ(Roads->Pieces[0].StartNode, Roads->Pieces[0].EndNode);
    EXPECT_EQ(Roads->Nodes[Roads->Pieces[0].StartNode].Pieces.Num(), 2) << "the ring is listed once";
    // Leaving the spur aside, the shared node lists nothing but the ring, which looks like a dead
    // end by count alone. The ring must still be kept as a loop, since traffic can go round it.
    EXPECT_FALSE(Roads->Pieces[0].bDeadEndBranch);
    EXPECT_TRUE(Roads->Pieces[1].bDeadEndBranch);
}

TEST_F(RoadNetworkTest, ExclusionZoneCutsPiecesOutAtTheNextBuild)
{
    Roads->EnsureBuilt();
    const int32 Revision = Roads->BuildRevision;
    // The box covers X 4500 to 5500 and Y 9500 to 10500, so it touches the middle of the north
    // side and no other piece. The build takes out that whole piece, not just the stretch inside
    // the box.
    ATrafficExclusionZone* Zone = SpawnZone(FVector(5000, 10000, 0), FVector(500, 500, 500));
    EXPECT_TRUE(Roads->bDirty) << "a zone beginning play marks the network";
    EXPECT_EQ(Roads->BuildRevision, Revision) << "nothing rebuilds by itself";

    TArray<TArray<FVector>> Polylines;
    TArray<uint8> Dual;
    Roads->GetRoadPolylines(Polylines, &Dual);
    // One more revision shows that GetRoadPolylines itself rebuilt the dirty network; no
    // EnsureBuilt call came before it.
    EXPECT_EQ(Roads->BuildRevision, Revision + 1);
    ASSERT_EQ(Roads->Pieces.Num(), 5);
    EXPECT_EQ(PieceFrom(FVector(10000, 10000, 0)), -1);
    ASSERT_EQ(Roads->ExcludedPolylines.Num(), 1);
    ASSERT_EQ(Polylines.Num(), 6);
    EXPECT_TRUE(Polylines.Last()[0].Equals(FVector(10000, 10000, 0), 1e-6)) << "cut-out lines come last";
    ASSERT_EQ(Dual.Num(), 6);
    EXPECT_EQ(Dual.Last(), 0);
    // Dual runs parallel to Polylines, whose first entries follow the order of Pieces. A piece
    // index therefore works in both lists, and the cut-out lines come after that range.
    EXPECT_EQ(Dual[PieceFrom(FVector(10000, 0, 0))], 1);
    for (const FRoadPiece& Piece : Roads->Pieces)
        EXPECT_TRUE(Piece.bDeadEndBranch) << "without the north side no loop is left";

    // The winter roads still cover the cut-out road: they read every polyline.
    UWinterRoadSubsystem* Winter = UWinterRoadSubsystem::Get(Play.World());
    ASSERT_NE(Winter, nullptr);
    Winter->EnsurePieces();
    float WinterKm = 0.f;
    for (const auto& Piece : Winter->GetPieces())
        WinterKm += Piece.LengthCm / 100000.f;
    // The piece lengths are 4500 + 4500 + 10000 + 9900 + 10000 + 5500 = 44400 cm, or 0.444 km.
    // Without the cut-out north side it would be 0.345 km, well outside the tolerance.
    EXPECT_NEAR(WinterKm, 0.444f, 0.005f);

    Zone->Destroy();
    EXPECT_TRUE(Roads->bDirty) << "a zone ending play marks the network";
    Roads->EnsureBuilt();
    EXPECT_EQ(Roads->Pieces.Num(), 6);
    EXPECT_EQ(Roads->ExcludedPolylines.Num(), 0);

    // Only the middle point counts when the zone is set so: the stem's last points lie inside.
    ATrafficExclusionZone* Tail = SpawnZone(FVector(5000, -6000, 0), FVector(300, 300, 300));
    // The zone has already marked the network dirty by beginning play, so this setting is in place
    // before the next build reads it. The box spans Y -6300 to -5700 and holds the stem's last
    // points, while the stem's middle is near Y -3250.
    Tail->bExcludeIfAnyPartInside = false;
    Roads->EnsureBuilt();
    EXPECT_EQ(Roads->Pieces.Num(), 6);
    Tail->bExcludeIfAnyPartInside = true;
    // Writing the field does not mark the network dirty, so EnsureBuilt would keep the old result.
    // Hence the direct build.
    Roads->BuildRoadNetwork();
    EXPECT_EQ(Roads->Pieces.Num(), 5);
}

TEST(TrafficExclusionZone, ContainsPointUsesTheBoxsWholeTransform)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ATrafficExclusionZone* Plain = Play.Spawn<ATrafficExclusionZone>(FVector(1000, 0, 0));
    EXPECT_FLOAT_EQ(Plain->Box->BoxExtent.X, 500.f);
    EXPECT_TRUE(Plain->bExcludeIfAnyPartInside);
    EXPECT_TRUE(Plain->Box->bHiddenInGame);
    EXPECT_TRUE(Plain->ContainsPoint(FVector(1500, -500, 500))) << "on the corner";
    // The boundary itself counts as inside: the default half-size of 500 puts the face at X 1500,
    // and 0.01 cm beyond it is out.
    EXPECT_FALSE(Plain->ContainsPoint(FVector(1500.01, 0, 0)));

    // Turned a quarter and stretched 2x along its own X, which now points along world Y.
    ATrafficExclusionZone* Turned = Play.Spawn<ATrafficExclusionZone>(FVector(1000, 0, 0), FRotator(0, 90, 0));
    Turned->SetActorScale3D(FVector(2, 1, 1));
    // After the turn the box reaches 1000 cm along world Y and 500 cm along world X and Z. The
    // point at Y 990 is inside only if both turn and scale are applied, and the one at X 1510
    // would be inside if the turn were ignored, since the stretched side would then reach X 2000.
    const struct
    {
        FVector Point;
        bool bInside;
    } Cases[] = {
        {FVector(1000, 990, 0), true}, {FVector(1000, -1010, 0), false}, {FVector(1490, 0, 490), true},
        {FVector(1510, 0, 0), false},  {FVector(1000, 0, -510), false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Turned->ContainsPoint(Case.Point), Case.bInside) << *Case.Point.ToString();
}

TEST_F(RoadNetworkTest, NearestLaneAndLanePoints)
{
    FRoadLaneRef Lane;
    // The heading picks the direction of travel: along +X it agrees with the order of the piece's
    // points, so the lane is the forward one. Point 30 is the one at X 3000.
    ASSERT_TRUE(Roads->FindNearestLane(FVector(3000, -200, 0), FVector(1, 0, 0), Lane, 1000.f));
    const int32 SouthWest = PieceFrom(FVector(0, 0, 0));
    EXPECT_EQ(Lane.PieceIndex, SouthWest);
    EXPECT_TRUE(Lane.bForward);
    EXPECT_EQ(Lane.PointIndex, 30);
    FRoadLaneRef Against;
    ASSERT_TRUE(Roads->FindNearestLane(FVector(3000, -200, 0), FVector(-1, 0.2, 0), Against, 1000.f));
    EXPECT_FALSE(Against.bForward);
    // PointIndex counts along the travel direction, not along the piece. The last of the 46 points
    // has index 45, so the same place seen from the other way is 45 - 30 = 15.
    EXPECT_EQ(Against.PointIndex, 45 - 30);

    // At the corner two pieces have a point at distance 0: the earlier piece wins.
    FRoadLaneRef Corner;
    ASSERT_TRUE(Roads->FindNearestLane(FVector(0, 0, 0), FVector(1, 0, 0), Corner, 1000.f));
    EXPECT_EQ(Corner.PieceIndex, SouthWest);
    EXPECT_EQ(Corner.PointIndex, 0);

    FRoadLaneRef Untouched;
    EXPECT_FALSE(Roads->FindNearestLane(FVector(3000, -2000, 0), FVector(1, 0, 0), Untouched, 1000.f));
    // A failed search leaves the reference as it was, and a default one holds piece index -1,
    // meaning no piece.
    EXPECT_EQ(Untouched.PieceIndex, -1);

    // Lanes lie left of the travel direction, the dual east side's farther out.
    EXPECT_TRUE(Roads->GetLanePoint(SouthWest, true, 30).Equals(FVector(3000, -300, 0), 1e-6));
    // Travel index 15 backwards is point 45 - 15 = 30, at X 3000. Heading along -X, left is +Y, so
    // this lane is on the other side of the centreline from the forward one.
    EXPECT_TRUE(Roads->GetLanePoint(SouthWest, false, 15).Equals(FVector(3000, 300, 0), 1e-6));
    const int32 East = PieceFrom(FVector(10000, 0, 0));
    EXPECT_TRUE(Roads->GetLanePoint(East, true, 50).Equals(FVector(10000 + 712, 5000, 0), 1e-6)) << "left of north";
    EXPECT_TRUE(Roads->GetLanePoint(SouthWest, true, 999).Equals(FVector(4500, -300, 0), 1e-6)) << "clamped";
    // This is the class's default object, shared by the whole process. The lane point is stored in
    // a local so that the flag is back to true before anything is checked and later tests see the
    // usual side.
    UTrafficSettings* Config = GetMutableDefault<UTrafficSettings>();
    Config->bDriveOnLeft = false;
    const FVector RightHand = Roads->GetLanePoint(SouthWest, true, 30);
    Config->bDriveOnLeft = true;
    EXPECT_TRUE(RightHand.Equals(FVector(3000, 300, 0), 1e-6));

    TArray<FVector> Ahead;
    Roads->AppendLanePoints(Lane, Ahead);
    // Points from the lane's index 30 up to and including 45 make 16.
    ASSERT_EQ(Ahead.Num(), 16);
    EXPECT_TRUE(Ahead.Last().Equals(FVector(4500, -300, 0), 1e-6));
    Roads->AppendLanePoints(FRoadLaneRef(), Ahead);
    EXPECT_EQ(Ahead.Num(), 16) << "no piece, no points";
}

TEST_F(RoadNetworkBuildTest, NearestRoadPointStopsShortOfTheLimitAndFollowsTheSlope)
{
    SpawnRoad(FVector(0, 0, 0), FVector(1000, 0, 100));
    FVector Point(-1, -1, -1);
    // The limit is exclusive and measured horizontally. At 499 cm sideways the road point at Z 50
    // is about 501.5 cm away in 3D, beyond the limit, yet it is found. The third query, 900 cm up,
    // passes for the same reason.
    EXPECT_FALSE(Roads->FindNearestRoadPoint(FVector(500, 500, 0), Point, 500.f));
    ASSERT_TRUE(Roads->FindNearestRoadPoint(FVector(500, 499, 0), Point, 500.f));
    EXPECT_TRUE(Point.Equals(FVector(500, 0, 50), 1e-3)) << *Point.ToString();
    ASSERT_TRUE(Roads->FindNearestRoadPoint(FVector(-300, 10, 900), Point, 500.f));
    EXPECT_TRUE(Point.Equals(FVector(0, 0, 0), 1e-6)) << "clamped to the piece's end";

    ClearSpawned();
    // With a limit of 1e6 cm here and in the queries below, a miss comes from the empty network
    // and not from distance.
    EXPECT_FALSE(Roads->FindNearestRoadPoint(FVector(0, 0, 0), Point, 1e6f)) << "empty network";
    TArray<FTransform> Spots;
    Roads->GatherNearbyRoadSpots(FVector(0, 0, 0), 1e6f, 0.f, 0.f, 10, Spots);
    EXPECT_EQ(Spots.Num(), 0);
    FVector Location;
    FRotator Rotation;
    FRandomStream Stream(7);
    EXPECT_FALSE(Roads->PickRandomRoadSpot(Stream, Location, Rotation));
    TArray<FVector> Route;
    EXPECT_FALSE(Roads->FindRoute(FVector(0, 0, 0), FVector(100, 0, 0), Route, 1e6f));
}

TEST_F(RoadNetworkTest, OptionsAtTheNodeAhead)
{
    const int32 Stem = PieceFrom(FVector(5000, -500, 0));
    const int32 SouthWest = PieceFrom(FVector(0, 0, 0));
    const int32 SouthEast = PieceFrom(FVector(5500, 0, 0));
    TArray<FRoadLaneRef> Options;

    // Up the stem into the T: left along the south side westwards, or right eastwards.
    FRoadLaneRef UpStem;
    // The stem's points run away from the junction, from Y -500 to -6000, so driving towards the T
    // means travelling against them, with bForward false.
    UpStem.PieceIndex = Stem;
    UpStem.bForward = false;
    Roads->GetNextPieceOptions(UpStem, Options);
    ASSERT_EQ(Options.Num(), 2);
    EXPECT_EQ(Options[0].PieceIndex, SouthWest);
    // The south-west piece ends at the junction, so leaving along it runs against its points. The
    // south-east piece starts there and is left forwards.
    EXPECT_FALSE(Options[0].bForward);
    EXPECT_EQ(Options[1].PieceIndex, SouthEast);
    EXPECT_TRUE(Options[1].bForward);
    EXPECT_EQ(Options[1].PointIndex, 0);

    // Down the stem there is nothing ahead.
    FRoadLaneRef DownStem = UpStem;
    DownStem.bForward = true;
    Roads->GetNextPieceOptions(DownStem, Options);
    // The list still held the two options from the call before, so a result of none also shows
    // that the function replaces its contents.
    EXPECT_EQ(Options.Num(), 0);
    FRoadLaneRef Nowhere;
    // An index beyond the pieces is answered with no options, as a reference kept over a rebuild
    // might have.
    Nowhere.PieceIndex = 99;
    Roads->GetNextPieceOptions(Nowhere, Options);
    EXPECT_EQ(Options.Num(), 0);
}

TEST_F(RoadNetworkBuildTest, OptionsThatDoubleBackAreDropped)
{
    // Arriving eastwards at (1000, 0): one exit straight on, one doubling back at a dot of -0.4, one at
    // -0.6. The -0.4 one counts only while nothing better is there; -0.6 never does.
    const FVector Node(1000, 0, 0);
    // Gives a point 1000 cm from the node, in a direction whose dot product with the arriving +X
    // heading is exactly Dot. For -0.4 that is about (-0.4, 0.917), so the road ends near (600,
    // 917).
    auto Back = [&](double Dot) { return Node + FVector(Dot, std::sqrt(1 - Dot * Dot), 0) * 1000.0; };
    SpawnRoad(FVector(0, 0, 0), Node);
    SpawnRoad(Node, Back(-0.4));
    SpawnRoad(Node, Back(-0.6));
    // Spawned last so that destroying it later leaves the other pieces' indices unchanged, and
    // Arriving can go on naming piece 0.
    AActor* Straight = SpawnRoad(Node, Node + FVector(1000, 0, 0));
    Roads->BuildRoadNetwork();
    FRoadLaneRef Arriving;
    Arriving.PieceIndex = 0;
    TArray<FRoadLaneRef> Options;
    Roads->GetNextPieceOptions(Arriving, Options);
    ASSERT_EQ(Options.Num(), 1);
    EXPECT_EQ(Options[0].PieceIndex, 3);

    Straight->Destroy();
    Roads->BuildRoadNetwork();
    Roads->GetNextPieceOptions(Arriving, Options);
    ASSERT_EQ(Options.Num(), 1);
    EXPECT_EQ(Options[0].PieceIndex, 1);
}

TEST_F(RoadNetworkTest, RoutesTakeTheShorterWayRoundTheLoop)
{
    TArray<FVector> Route;
    // Same piece: just that stretch, backwards when the target lies behind.
    ASSERT_TRUE(Roads->FindRoute(FVector(3000, 0, 0), FVector(1000, 0, 0), Route, 1000.f));
    // 2000 cm at 100 cm is 20 steps and 21 points. They lie at Y 300 because the way back heads
    // west, whose left lane is on the +Y side.
    ASSERT_EQ(Route.Num(), 21);
    EXPECT_TRUE(Route[0].Equals(FVector(3000, 300, 0), 1e-6));
    EXPECT_TRUE(Route.Last().Equals(FVector(1000, 300, 0), 1e-6));

    // From the south side to the north side: round by the west (14 000 cm), not the east (25 000 cm).
    ASSERT_TRUE(Roads->FindRoute(FVector(2000, 0, 0), FVector(2000, 10000, 0), Route, 1000.f));
    EXPECT_TRUE(Route[0].Equals(FVector(2000, 300, 0), 1e-6));
    // Coming from the west, the route runs along the north side towards +X, where left is -Y:
    // 10000 - 300 = 9700.
    EXPECT_TRUE(Route.Last().Equals(FVector(2000, 9700, 0), 1e-6));
    EXPECT_TRUE(RoadPassesNear(Route, FVector(0, 5000, 0), 400.0));
    // The dual east side's lanes lie 712 cm from its centreline, so a radius of 400 would miss a
    // route that did go that way.
    EXPECT_FALSE(RoadPassesNear(Route, FVector(10000, 5000, 0), 1000.0));
    // Without a turn path the step at the corner (0, 0) would go from (0, 300) to (300, 0), about
    // 424 cm, and break this limit.
    EXPECT_LT(RoadMaxGap(Route), 250.0) << "the corners are joined by turn paths";

    // Behind the start on the loop: from just east of the junction back to just west of it goes
    // through the junction, not round the loop.
    ASSERT_TRUE(Roads->FindRoute(FVector(6000, 0, 0), FVector(4000, 0, 0), Route, 1000.f));
    EXPECT_FALSE(RoadPassesNear(Route, FVector(5000, 10000, 0), 1000.0));
    // The two pieces stop 500 cm either side of the junction's centre, so this also checks that
    // the 1000 cm between them is filled with points.
    EXPECT_LT(RoadMaxGap(Route), 250.0);

    // Cut the west side and the way leads round by the east; cut the east too and there is none.
    ATrafficExclusionZone* West = SpawnZone(FVector(0, 5000, 0), FVector(500, 500, 500));
    ASSERT_TRUE(Roads->FindRoute(FVector(2000, 0, 0), FVector(2000, 10000, 0), Route, 1000.f));
    EXPECT_TRUE(RoadPassesNear(Route, FVector(10000, 5000, 0), 1000.0));
    EXPECT_TRUE(RoadPassesNear(Route, FVector(5000, 0, 0), 400.0)) << "through the junction";
    SpawnZone(FVector(10000, 5000, 0), FVector(500, 500, 500));
    EXPECT_FALSE(Roads->FindRoute(FVector(2000, 0, 0), FVector(2000, 10000, 0), Route, 1000.f));
    // Route still held the way round by the east from the query before; a failed search empties
    // it.
    EXPECT_EQ(Route.Num(), 0);
    // Brings the west side back, so the last query has a connected way to the north side and fails
    // on distance alone: its target is 20000 cm from the nearest road.
    West->Destroy();

    // Too far from any road to snap.
    EXPECT_FALSE(Roads->FindRoute(FVector(2000, 0, 0), FVector(2000, 30000, 0), Route, 1000.f));
}

TEST_F(RoadNetworkTest, RandomSpotsLieOnLanesOffTheSpur)
{
    Roads->EnsureBuilt();
    const int32 Stem = PieceFrom(FVector(5000, -500, 0));
    // Some piece's lane point (in a direction) is the spot, with the centreline on the heading's right
    // (lanes lie left of travel); at corners two pieces' lane points can meet, any one will do.
    auto LaneUnder = [&](const FVector& Spot, const FRotator& Rotation) {
        const FVector Right = Rotation.RotateVector(FVector(0, 1, 0));
        for (int32 PieceIndex = 0; PieceIndex < Roads->Pieces.Num(); ++PieceIndex)
        {
            const FRoadPiece& Piece = Roads->Pieces[PieceIndex];
            for (const bool bForward : {true, false})
                for (int32 Travel = 0; Travel < Piece.Points.Num(); ++Travel)
                {
                    // Travel counts along the direction driven, as GetLanePoint does, so going
                    // backwards the matching centreline point is counted from the piece's far end.
                    const FVector& Centre = Piece.Points[bForward ? Travel : Piece.Points.Num() - 1 - Travel];
                    if (Roads->GetLanePoint(PieceIndex, bForward, Travel).Equals(Spot, 1e-6) &&
                        std::abs(((Centre - Spot).GetSafeNormal2D() | Right) - 1.0) < 1e-3)
                        return PieceIndex;
                }
        }
        return -1;
    };
    // The fixed seed repeats the same draws on each run, so a failure can be reproduced.
    FRandomStream Stream(4242);
    for (int32 Draw = 0; Draw < 300; ++Draw)
    {
        FVector Location;
        FRotator Rotation;
        ASSERT_TRUE(Roads->PickRandomRoadSpot(Stream, Location, Rotation));
        const int32 Piece = LaneUnder(Location, Rotation);
        ASSERT_NE(Piece, -1) << *Location.ToString();
        EXPECT_NE(Piece, Stem) << "never on the spur";
        EXPECT_EQ(Rotation.Pitch, 0.0);
        EXPECT_EQ(Rotation.Roll, 0.0);
    }

    // A network of dead-end branches only still gives spots, the spur's among them.
    SpawnZone(FVector(5000, 10000, 0), FVector(500, 500, 500));
    bool bOnStem = false;
    for (int32 Draw = 0; Draw < 300; ++Draw)
    {
        FVector Location;
        FRotator Rotation;
        ASSERT_TRUE(Roads->PickRandomRoadSpot(Stream, Location, Rotation));
        // The south side's lanes reach no farther than Y -300, so a spot beyond -1000 can only be
        // on the stem.
        bOnStem |= Location.Y < -1000.0;
    }
    EXPECT_TRUE(bOnStem);
}

TEST_F(RoadNetworkTest, NearbySpotsNearestFirstSpacedAndClearOfJunctions)
{
    TArray<FTransform> Spots;
    Roads->GatherNearbyRoadSpots(FVector(2000, 500, 0), 3000.f, 0.f, 500.f, 0, Spots);
    EXPECT_EQ(Spots.Num(), 0);
    // Both lanes are within 1000 cm, but two spots in that circle can be at most 2000 cm apart. A
    // spacing of 5000 therefore leaves room for one, although ten are allowed.
    Roads->GatherNearbyRoadSpots(FVector(2000, 500, 0), 1000.f, 0.f, 5000.f, 10, Spots);
    ASSERT_EQ(Spots.Num(), 1);
    // The westbound lane (north of the centreline) is the nearer one; it heads west.
    EXPECT_TRUE(Spots[0].GetLocation().Equals(FVector(2000, 300, 0), 1e-6));
    // West is a yaw of 180 or -180 degrees, so the sign is dropped.
    EXPECT_NEAR(std::abs(Spots[0].Rotator().Yaw), 180.0, 1e-6);

    Roads->GatherNearbyRoadSpots(FVector(5000, 0, 0), 3000.f, 1500.f, 400.f, 20, Spots);
    ASSERT_GT(Spots.Num(), 3);
    for (int32 Index = 0; Index < Spots.Num(); ++Index)
    {
        const FVector Spot = Spots[Index].GetLocation();
        // A spot lies 300 cm beside its centreline point, so a point kept 1500 cm from the
        // junction can have its spot as near as 1200. The 310 allows for that and a little slack.
        EXPECT_GE(FVector::Dist2D(Spot, FVector(5000, 0, 0)), 1500.0 - 310.0) << "clear of the junction";
        for (int32 Other = 0; Other < Index; ++Other)
            EXPECT_GE(FVector::Dist2D(Spots[Other].GetLocation(), Spot), 400.0);
        // Nearest first, the spur's spots counted 3000 cm farther.
        auto Score = [](const FVector& At) {
            // Y -400 separates the two roads: the south side's outer lane is at -300 and the stem
            // begins at -500.
            return FVector::Dist2D(At, FVector(5000, 0, 0)) + (At.Y < -400.0 ? 3000.0 : 0.0);
        };
        if (Index > 0)
        {
            EXPECT_GE(Score(Spot) + 1e-3, Score(Spots[Index - 1].GetLocation()));
        }
    }

    // Beside the stem, the loop's spots still come first.
    Roads->GatherNearbyRoadSpots(FVector(5000, -2800, 0), 4000.f, 0.f, 100.f, 1, Spots);
    ASSERT_EQ(Spots.Num(), 1);
    // The stem's lane is 300 cm away but scores 300 + 3000 = 3300. The nearest lane point of the
    // south side, 500 cm across and 2500 cm up, scores about 2550 and wins.
    EXPECT_GT(Spots[0].GetLocation().Y, -400.0);
}

TEST_F(RoadNetworkTest, RoadBlockersListedOnceTagScannedAndStaleOnesDropped)
{
    AActor* Pile = Play.Spawn<AActor>(FVector(0, 5000, 0));
    AActor* Cone = Play.Spawn<AActor>(FVector(1000, 0, 0));
    Cone->Tags.Add(FName(TEXT("TrafficObstacle")));
    Roads->RegisterRoadBlocker(Pile);
    Roads->RegisterRoadBlocker(Pile);
    Roads->RegisterRoadBlocker(nullptr);
    // Registering twice adds one entry and null adds none. The tagged cone is missing too, because
    // the scan for tags waits until GetRoadBlockers is called.
    EXPECT_EQ(Roads->RoadBlockers.Num(), 1);

    const TArray<TWeakObjectPtr<AActor>>& Blockers = Roads->GetRoadBlockers();
    ASSERT_EQ(Blockers.Num(), 2);
    EXPECT_EQ(Blockers[0].Get(), Pile);
    EXPECT_EQ(Blockers[1].Get(), Cone);

    // Tagged after the scan: found only after the next level change.
    AActor* Late = Play.Spawn<AActor>();
    Late->Tags.Add(FName(TEXT("TrafficObstacle")));
    EXPECT_EQ(Roads->GetRoadBlockers().Num(), 2);
    // Calls the handler directly to stand for a level arriving or leaving. It marks the network
    // dirty and lets the tag scan run again, which finds the late actor without listing the cone
    // twice.
    Roads->HandleLevelChanged(Play.World()->PersistentLevel, Play.World());
    EXPECT_TRUE(Roads->bDirty);
    EXPECT_EQ(Roads->GetRoadBlockers().Num(), 3);

    // Blockers stop traffic; routes do not go round them.
    TArray<FVector> Route;
    ASSERT_TRUE(Roads->FindRoute(FVector(2000, 0, 0), FVector(2000, 10000, 0), Route, 1000.f));
    EXPECT_TRUE(RoadPassesNear(Route, FVector(0, 5000, 0), 400.0));

    Roads->UnregisterRoadBlocker(Late);
    EXPECT_EQ(Roads->RoadBlockers.Num(), 2);
    // The list holds weak pointers, so a destroyed actor leaves an entry that resolves to null and
    // stays until something clears it out.
    Cone->Destroy();
    Play.Step();                        // gone at the frame's end
    Roads->UnregisterRoadBlocker(Late); // not listed: still drops the stale cone
    ASSERT_EQ(Roads->RoadBlockers.Num(), 1);
    EXPECT_EQ(Roads->RoadBlockers[0].Get(), Pile);
}

TEST_F(RoadNetworkTest, AStreamedLevelAddsItsRoadsAndTakesThemAway)
{
    Roads->EnsureBuilt();
    const int32 Revision = Roads->BuildRevision;
    bool bSuccess = false;
    ULevelStreamingDynamic* Annex = ULevelStreamingDynamic::LoadLevelInstance(
        Play.World(), TEXT("/Game/Test/Roads/L_RoadNetworkTestAnnex"), FVector(0, 0, 0), FRotator(0, 0, 0), bSuccess);
    ASSERT_TRUE(bSuccess);
    // Streaming normally spreads over later frames. Flushing finishes it here, so the dirty flag
    // can be checked at once.
    UGameplayStatics::FlushLevelStreaming(Play.World());
    EXPECT_TRUE(Roads->bDirty);
    Roads->EnsureBuilt();
    EXPECT_EQ(Roads->BuildRevision, Revision + 1);
    ASSERT_EQ(Roads->Pieces.Num(), 7);
    const int32 Extension = PieceFrom(FVector(5000, -6000, 0));
    ASSERT_NE(Extension, -1);
    // The annex road starts where the stem ends, so both must share a node across the level
    // border. The former dead end moves to the new piece's far end, which keeps the whole spur a
    // dead-end branch.
    EXPECT_EQ(Roads->Pieces[Extension].StartNode, Roads->Pieces[PieceFrom(FVector(5000, -500, 0))].EndNode);
    EXPECT_TRUE(Roads->Pieces[Extension].bDeadEndBranch);

    Annex->SetIsRequestingUnloadAndRemoval(true);
    UGameplayStatics::FlushLevelStreaming(Play.World());
    EXPECT_TRUE(Roads->bDirty);
    Roads->EnsureBuilt();
    EXPECT_EQ(Roads->Pieces.Num(), 6);
}

TEST(RoadConnector, TurnPathsBetweenLanes)
{
    TArray<FVector> Points;
    URoadNetworkSubsystem::BuildConnectorPoints(FVector(0, 0, 0), FVector(1, 0, 0), FVector(29, 0, 0), FVector(1, 0, 0),
                                                100.f, Points);
    EXPECT_EQ(Points.Num(), 0) << "29 cm apart";

    // A right angle with both legs 500 cm long: a quadratic arc of max(4, ceil(1500 / 100)) parts.
    URoadNetworkSubsystem::BuildConnectorPoints(FVector(0, 0, 0), FVector(1, 0, 0), FVector(500, 500, 0),
                                                FVector(0, 1, 0), 100.f, Points);
    // 15 parts have 14 inner joints. The two ends are left out because the lanes on either side
    // already supply them.
    ASSERT_EQ(Points.Num(), 14);
    for (int32 J = 1; J <= 14; ++J)
    {
        const double U = J / 15.0;
        // A quadratic curve from the origin through the corner (500, 0), where the two headings'
        // lines cross. The start's own term drops out because the start is zero.
        const FVector OnArc = FVector(500, 0, 0) * (2 * (1 - U) * U) + FVector(500, 500, 0) * (U * U);
        EXPECT_TRUE(Points[J - 1].Equals(OnArc, 1e-6)) << J;
    }

    // Legs of 800 and 500 cm: a straight lead-in split evenly, then the arc; heights climb with the distance.
    Points.Reset();
    URoadNetworkSubsystem::BuildConnectorPoints(FVector(0, 0, 0), FVector(1, 0, 0), FVector(800, 500, 130),
                                                FVector(0, 1, 0), 100.f, Points);
    ASSERT_GE(Points.Num(), 4);
    // The longer leg exceeds the shorter by 300 cm, and that part is driven straight before an arc
    // with equal legs of 500. Four steps of 75 cm fill it, so the fourth point is the start of the
    // arc.
    EXPECT_NEAR(Points[0].X, 75.0, 1e-6);
    EXPECT_NEAR(Points[1].X, 150.0, 1e-6);
    EXPECT_NEAR(Points[2].X, 225.0, 1e-6);
    EXPECT_NEAR(Points[3].X, 300.0, 1e-6);
    // Height follows the distance covered along the two legs, 1300 cm in sum: after 75 cm the
    // climb is 7.5 of 130 cm.
    EXPECT_NEAR(Points[0].Z, 75.0 / 1300.0 * 130.0, 1e-6);
    for (int32 Index = 1; Index < Points.Num(); ++Index)
        EXPECT_GT(Points[Index].Z, Points[Index - 1].Z);

    // A U-turn between opposite lanes: a cubic curve of ceil(1.6 x 600 / 100) parts.
    Points.Reset();
    URoadNetworkSubsystem::BuildConnectorPoints(FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 600, 0),
                                                FVector(-1, 0, 0), 100.f, Points);
    // The headings' lines are parallel and have no corner to bend round, hence the other curve.
    // ceil(9.6) is 10 parts, which have 9 inner points, and index 4 is the middle one, farthest
    // out.
    EXPECT_EQ(Points.Num(), 9);
    EXPECT_GT(Points[4].X, 300.0) << "swings out ahead";
}

// The town's own roads, and a region map streamed in beside it adding its roads.
TEST(RoadNetworkTown, TheTownsRoadsAreOneGraphAndARegionMapAddsItsPieces)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(Play.World());
    ASSERT_NE(Roads, nullptr);
    Roads->EnsureBuilt();
    const int32 TownPieces = Roads->Pieces.Num();
    ASSERT_GT(TownPieces, 20);
    int32 Junctions = 0;
    for (const FRoadNode& Node : Roads->Nodes)
        Junctions += Node.bJunction ? 1 : 0;
    EXPECT_GT(Junctions, 1);
    int32 Loops = 0;
    for (const FRoadPiece& Piece : Roads->Pieces)
        Loops += Piece.bDeadEndBranch ? 0 : 1;
    EXPECT_GT(Loops, TownPieces / 2) << "most of the town's streets lie on loops";
    TArray<FVector> Route;
    FRandomStream Stream(5);
    FVector From, To;
    FRotator Rotation;
    // While the network has loops, spots are drawn from them and not from spurs, so a route
    // between two draws tests that the loops hang together.
    ASSERT_TRUE(Roads->PickRandomRoadSpot(Stream, From, Rotation));
    ASSERT_TRUE(Roads->PickRandomRoadSpot(Stream, To, Rotation));
    EXPECT_TRUE(Roads->FindRoute(From, To, Route, 2000.f)) << "the town's loops are connected";

    int32 RegionRoads = 0;
    FString RegionFile;
    ASSERT_TRUE(FFileHelper::LoadFileToString(
        RegionFile, *(FPaths::ProjectDir() + TEXT("Content/Levels/Regions/L_PortArea.level.json"))));
    // The closing quote is left off so that class names which merely begin this way are counted
    // too. Counting in the level's own file keeps the test right when roads are added to the
    // region.
    const FString RoadClass(TEXT("\"Class\": \"/Game/Blueprints/Roads/BP_RoadSection"));
    // The next search starts one character past the last hit; starting at the hit itself would
    // find it again and not end.
    for (int32 At = RegionFile.Find(RoadClass); At != INDEX_NONE;
         At = RegionFile.Find(RoadClass, ESearchCase::IgnoreCase, ESearchDir::FromStart, At + 1))
        ++RegionRoads;
    ASSERT_GT(RegionRoads, 0);
    bool bSuccess = false;
    ULevelStreamingDynamic::LoadLevelInstance(Play.World(), TEXT("/Game/Levels/Regions/L_PortArea"), FVector(0, 0, 0),
                                              FRotator(0, 0, 0), bSuccess);
    ASSERT_TRUE(bSuccess);
    UGameplayStatics::FlushLevelStreaming(Play.World());
    EXPECT_TRUE(Roads->bDirty);
    Roads->EnsureBuilt();
    // The port's road sections, and the road laid on its lift bridge's span.
    int32 DeckPieces = 0;
    for (TActorIterator<ALiftBridge> It(Play.World()); It; ++It) DeckPieces += It->DeckRoad.Num();
    EXPECT_GT(DeckPieces, 0);
    // Holds only if every road section and deck road gives exactly one piece and joining the
    // region costs the town none of its own.
    EXPECT_EQ(Roads->Pieces.Num(), TownPieces + RegionRoads + DeckPieces);
}

FString RoadRunGame(const TCHAR* Level)
{
    // Runs the stats command for a few frames without a window. Standard input is empty, so the
    // game cannot wait for typing, and error output is merged in, so a failing test can print both
    // streams.
    const FString Command = FString::Printf(
        TEXT("%s %s -headless -ExecCmds=\"Traffic.Stats\" -Frames=5 < /dev/null 2>&1"), KP_GAME_EXECUTABLE, Level);
    FILE* Pipe = popen(*Command, "r");
    if (!Pipe)
        return FString();
    FString Output;
    char Buffer[4096];
    // fgets stops at a line's end or a full buffer. Longer lines arrive in parts and are joined
    // again by appending.
    while (fgets(Buffer, sizeof(Buffer), Pipe))
        Output += Buffer;
    // pclose waits for the game to end and gives its status. A failed run is marked at the front
    // of the text with the output kept behind it, while a pipe that could not be opened gives an
    // empty string.
    return pclose(Pipe) == 0 ? Output : FString(TEXT("exit code not 0\n")) + Output;
}

// The real game, started on the town, logs its network; more than one junction, and the nodes counted by
// the pieces they list.
TEST(RoadNetworkExecutable, TrafficStatsOnTheTown)
{
    const FString Output = RoadRunGame(TEXT("L_World"));
    const int32 At = Output.Find(TEXT("Traffic.Stats: "));
    ASSERT_NE(At, INDEX_NONE) << *Output;
    int32 Pieces = 0, Nodes = 0, Junctions = 0, DeadEnds = 0;
    const FString Line = Output.Mid(At);
    // sscanf returns how many numbers it filled in, so 1 here and 3 below mean that the wording
    // matched as far as the last number.
    ASSERT_EQ(std::sscanf(*Line, "Traffic.Stats: %d road pieces", &Pieces), 1) << *Line;
    // The line is read in two halves, because more text stands between the piece count and the
    // node counts. The second half is picked up at the closing bracket that comes before the
    // nodes.
    const int32 NodesAt = Line.Find(TEXT("), "));
    ASSERT_NE(NodesAt, INDEX_NONE);
    ASSERT_EQ(
        std::sscanf(*Line.Mid(NodesAt), "), %d nodes, %d junction nodes, %d dead ends", &Nodes, &Junctions, &DeadEnds),
        3)
        << *Line;
    EXPECT_GT(Pieces, 20);
    EXPECT_GT(Nodes, 10);
    EXPECT_GT(Junctions, 1);
    EXPECT_TRUE(Output.Contains(TEXT("Traffic.Stats: nodes by pieces listed: 1 piece: "))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("; 3 pieces: "))) << *Output;
}

// The real game, started on the test level, logs the network.
TEST(RoadNetworkExecutable, TrafficStatsOnTheTestLevel)
{
    const FString Output = RoadRunGame(TEXT("/Game/Test/Roads/L_RoadNetworkTest"));
    // Looks for the mark that RoadRunGame puts in front when the game ends with a status other
    // than 0.
    EXPECT_FALSE(Output.StartsWith(TEXT("exit code"))) << *Output;
    // The same figures as the in-process test of this level, so the started game must build the
    // same graph as the fixture does.
    EXPECT_TRUE(Output.Contains(TEXT("Traffic.Stats: 6 road pieces"))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("6 nodes, 1 junction nodes, 1 dead ends"))) << *Output;
    EXPECT_TRUE(Output.Contains(TEXT("nodes by pieces listed: 1 piece: 1; 2 pieces: 4; 3 pieces: 1"))) << *Output;
}
} // namespace
