#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Audio/AudioComponent.h"
#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Core/Math/RandomStream.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerStart.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionProfile.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/SpotLightComponent.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Collection/WasteLitter.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Framework/KelpmoorConsoleRegistry.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/KnockableProp.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Kelpmoor/World/TrafficCar.h"
#include "Kelpmoor/World/TrafficSettings.h"
#include "Kelpmoor/World/TrafficSpawnSubsystem.h"
#include "Support/PlayTest.h"

namespace {
const TCHAR* const TrafficRoadLevel = TEXT("/Game/Test/Roads/L_RoadNetworkTest");

// A car on a straight route along +X from the origin, placed without a road network.
ATrafficCar* StraightCar(FPlayTest& Play, const FVector& At = FVector(0, 0, 0), double Length = 10000.0)
{
    ATrafficCar* Car = Play.Spawn<ATrafficCar>(At);
    Car->SetActorTickEnabled(false);
    Car->RoutePoints.Reset();
    Car->RouteDistances.Reset();
    for (double X = 0.0; X <= Length; X += 100.0) Car->AppendRoutePoint(At + FVector(X, 0, 0));
    return Car;
}

// An actor whose root is a box of the given half size that blocks everything.
AActor* BlockingBox(UWorld& World, const FVector& At, const FVector& Half, EComponentMobility::Type Mobility = EComponentMobility::Movable)
{
    AActor* Actor = World.SpawnActor<AActor>(AActor::StaticClass(), At, FRotator(0, 0, 0));
    UBoxComponent* Box = NewObject<UBoxComponent>(Actor);
    Box->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName, false);
    Box->SetMobility(Mobility);
    Actor->SetRootComponent(Box);
    Box->SetWorldLocation(At);
    Box->SetBoxExtent(Half, false);
    Box->RegisterComponent();
    return Actor;
}

// A standing box obstacle of the given half size, as a road item.
FCarObstacle BoxObstacle(AActor* Actor, const FVector& Centre, const FVector& Half)
{
    FCarObstacle Record;
    Record.ObstacleActor = Actor;
    Record.bIsRoadItem = true;
    Record.BoxFrame = FTransform(FQuat::Identity, Centre);
    Record.LocalBox = FBox(-Half, Half);
    return Record;
}
// Whether a car stands within its lane and a passing offset of some road piece: on an ordinary road the lane
// lies LaneOffsetCm from the centre line and the passing position twice that again; on a dual road the lane
// lies DualLaneOffsetCm out and the passing position one DualLaneWidthCm further.
bool WithinLaneAndPassingOffset(URoadNetworkSubsystem& Roads, const FVector& At, double& OutNearest)
{
    const UTrafficSettings* S = GetDefault<UTrafficSettings>();
    OutNearest = 1e30;
    bool bWithin = false;
    for (const FRoadPiece& Piece : Roads.Pieces)
    {
        const double Reach = Piece.bDual ? S->DualLaneOffsetCm + S->DualLaneWidthCm : 3.0 * S->LaneOffsetCm;
        for (int32 I = 1; I < Piece.Points.Num(); ++I)
        {
            const FVector& A = Piece.Points[I - 1];
            const FVector& B = Piece.Points[I];
            const double DX = B.X - A.X, DY = B.Y - A.Y, L2 = DX * DX + DY * DY;
            const double T = L2 > 1e-4 ? FMath::Clamp(((At.X - A.X) * DX + (At.Y - A.Y) * DY) / L2, 0.0, 1.0) : 0.0;
            const double D = std::hypot(At.X - (A.X + T * DX), At.Y - (A.Y + T * DY));
            OutNearest = FMath::Min(OutNearest, D - Reach);
            if (D <= Reach) bWithin = true;
        }
    }
    return bWithin;
}
} // namespace

// The body laid out from the default dimensions, the rear track and a custom wheel of a tiny modelled radius.
TEST(TrafficCarBody, AutoLayoutPlacesBoxWheelsAndLights)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ATrafficCar* Car = Play.Spawn<ATrafficCar>();
    EXPECT_EQ(Car->CollisionBox->GetUnscaledBoxExtent(), FVector(225, 90, 60));
    EXPECT_EQ(Car->CollisionBox->GetRelativeLocation(), FVector(5, 0, 90));
    EXPECT_FLOAT_EQ(Car->BodyHalfLengthCm, 230.f);
    EXPECT_FLOAT_EQ(Car->BodyHalfWidthCm, 110.f);
    EXPECT_EQ(Car->WheelPivotRL->GetRelativeLocation(), FVector(-140, -75, 33));
    EXPECT_EQ(Car->HeadlightLeft->GetRelativeLocation(), FVector(220, -60, 75));
    EXPECT_EQ(Car->HeadlightGlowRight->GetRelativeLocation(), FVector(235, 60, 75));
    // The built-in left wheel is turned and shifted onto its pivot.
    const double S = 33.0 / 44.2;
    EXPECT_NEAR(Car->WheelMeshFL->GetRelativeLocation().X, -242.871 * S, 1e-3);
    EXPECT_NEAR(Car->WheelMeshFL->GetRelativeLocation().Y, 90.734 * S, 1e-3);
    EXPECT_NEAR(Car->WheelMeshFR->GetRelativeLocation().Y, -90.734 * S, 1e-3);
    EXPECT_NEAR(Car->WheelMeshFL->GetRelativeRotation().Yaw, -90.0, 1e-6);

    Car->RearTrackWidthCm = 170.f;
    Car->FrontWheelMesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cylinder.Cylinder"));
    Car->FrontWheelMeshRadiusCm = 0.5f;
    Car->ApplyAutoLayout();
    EXPECT_EQ(Car->WheelPivotRL->GetRelativeLocation(), FVector(-140, -85, 33));
    EXPECT_EQ(Car->WheelPivotRR->GetRelativeLocation(), FVector(-140, 85, 33));
    EXPECT_EQ(Car->WheelMeshRR->GetStaticMesh(), Car->FrontWheelMesh);
    EXPECT_NEAR(Car->WheelMeshFL->GetRelativeScale3D().X, 33.0, 1e-4) << "a 0.5 cm wheel is scaled as 1 cm";
}

// Headlights follow the night window read once a second; a honk comes with a double flash.
TEST(TrafficCarBody, HeadlightsAtNightAndTheFlash)
{
    FPlayTest Play;
    ADayNightCycleManager* Clock = nullptr;
    Play.OpenBuiltLevel([&](UWorld& World) { Clock = World.SpawnActor<ADayNightCycleManager>(); });
    ASSERT_NE(Clock, nullptr);
    ATrafficCar* Car = StraightCar(Play);
    struct FCase
    {
        float Hour;
        bool bOn;
    };
    for (const FCase& Case : {FCase{18.99f, false}, FCase{19.f, true}, FCase{7.f, false}, FCase{23.5f, true}})
    {
        Clock->SetClock(1, Case.Hour);
        Car->NextLightCheckTime = 0.0;
        Car->UpdateLightsAndHorn(0.f, false, 1.f);
        EXPECT_EQ(Car->HeadlightLeft->IsVisible(), Case.bOn) << Case.Hour;
        EXPECT_EQ(Car->HeadlightGlowRight->IsVisible(), Case.bOn) << Case.Hour;
    }
    EXPECT_FLOAT_EQ(Car->HeadlightLeft->Intensity, 900.f);
    EXPECT_FLOAT_EQ(Car->HeadlightGlowLeft->Intensity, 45.f);

    Clock->SetClock(1, 12.f);
    Car->NextLightCheckTime = 0.0;
    Car->UpdateLightsAndHorn(0.01f, true, 0.3f);
    EXPECT_TRUE(Car->HeadlightLeft->IsVisible()) << "the flash shows the lights by day";
    EXPECT_FLOAT_EQ(Car->HeadlightLeft->Intensity, 3600.f);
    EXPECT_FLOAT_EQ(Car->HornCooldownSeconds, 4.f);
    const float Pitch = Car->HornAudio->PitchMultiplier;
    EXPECT_GE(Pitch, 0.92f);
    EXPECT_LE(Pitch, 1.08f);
    for (int32 I = 0; I < 70; ++I) Car->UpdateLightsAndHorn(0.01f, true, 0.3f);
    EXPECT_FALSE(Car->HeadlightLeft->IsVisible()) << "one flash of 0.6 s, then the day look";
    EXPECT_LT(Car->FlashTimer, 0.f);
    for (int32 I = 0; I < 400; ++I) Car->UpdateLightsAndHorn(0.01f, true, 0.3f);
    EXPECT_FLOAT_EQ(Car->HornAudio->PitchMultiplier, Pitch) << "a car keeps its horn's pitch";
    // Behind something that is neither a pawn nor a car, or with the way half open, no honk.
    ATrafficCar* Quiet = StraightCar(Play, FVector(0, 5000, 0));
    Quiet->UpdateLightsAndHorn(0.01f, false, 0.1f);
    Quiet->UpdateLightsAndHorn(0.01f, true, 0.7f);
    EXPECT_LT(Quiet->FlashTimer, 0.f);
}

// Sampling past both ends, and a trim that keeps where the car is.
TEST(TrafficCarRoute, SamplingAndTrimKeepThePosition)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ATrafficCar* Car = StraightCar(Play, FVector(0, 0, 0), 6000.0);
    EXPECT_EQ(Car->RoutePointAt(-50.f), FVector(0, 0, 0));
    EXPECT_EQ(Car->RoutePointAt(1e6f), FVector(6000, 0, 0));
    EXPECT_EQ(Car->RoutePointAt(250.f), FVector(250, 0, 0));
    EXPECT_EQ(Car->RouteRightAt(100.f), FVector(0, 1, 0));
    EXPECT_EQ(Car->RouteOffsetPointAt(500.f, -300.f), FVector(500, -300, 0));
    Car->AppendRoutePoint(FVector(6005, 0, 0));
    EXPECT_EQ(Car->RoutePoints.Last(), FVector(6000, 0, 0)) << "a point under 10 cm from the last is dropped";

    Car->RouteDistanceCm = 4321.f;
    const FVector Before = Car->RoutePointAt(Car->RouteDistanceCm);
    Car->TrimRoute();
    EXPECT_LT(Car->RoutePoints.Num(), 61);
    EXPECT_FLOAT_EQ(Car->RouteDistances[0], 0.f);
    EXPECT_TRUE(Car->RoutePointAt(Car->RouteDistanceCm).Equals(Before, 1e-3));
}

// Sampling forward from the last sample finds what a fresh search finds, on uneven spacing, at the ends,
// standing still and stepping back.
TEST(TrafficCarRoute, ForwardSamplingMatchesTheSearch)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ATrafficCar* Car = Play.Spawn<ATrafficCar>();
    Car->SetActorTickEnabled(false);
    for (const FVector& P : {FVector(0, 0, 0), FVector(40, 0, 0), FVector(300, 0, 10), FVector(310, 5, 10), FVector(700, 400, 20),
                             FVector(700, 1500, 20), FVector(2000, 1500, 0)})
        Car->AppendRoutePoint(P);
    ASSERT_EQ(Car->RoutePoints.Num(), 7);
    const float End = Car->RouteDistances.Last();
    const float Steps[] = {-50.f, 0.f, 0.f, 20.f, 40.f, 40.f, 41.f, 305.f, 800.f, 800.f, End - 1.f, End, End + 5.f, 1e6f, 30.f, 300.f, 1200.f, 5.f};
    int32 Cursor = -1;
    int32 OffsetCursor = -1;
    int32 DirectionCursor = -1;
    for (float D : Steps)
    {
        EXPECT_EQ(Car->RoutePointAlong(D, Cursor), Car->RoutePointAt(D)) << D;
        EXPECT_EQ(Car->RouteOffsetPointAlong(D, 120.f, OffsetCursor), Car->RouteOffsetPointAt(D, 120.f)) << D;
        EXPECT_EQ(Car->RouteDirectionAlong(D, DirectionCursor), Car->RouteDirectionAt(D)) << D;
    }
}

// The planner and the lane choice on the test level: a loop with a dead-end stem.
TEST(TrafficCarRoute, PlansAvoidDeadEndsAndTheStemTurnsRound)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TrafficRoadLevel), nullptr);
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(Play.World());
    Roads->EnsureBuilt();
    int32 Stem = -1;
    for (int32 I = 0; I < Roads->Pieces.Num(); ++I)
        if (Roads->Pieces[I].bDeadEndBranch) Stem = I;
    ASSERT_NE(Stem, -1);
    FRandomStream Stream(7);
    // Driving down the stem towards its dead end, the next piece is the stem itself the other way.
    const FRoadPiece& StemPiece = Roads->Pieces[Stem];
    const bool bTowardsEnd = Roads->Nodes[StemPiece.EndNode].Pieces.Num() == 1;
    const FRoadLaneRef Next = ATrafficCar::PickNextLane(*Roads, FRoadLaneRef{Stem, bTowardsEnd, 0}, Stream);
    EXPECT_EQ(Next.PieceIndex, Stem);
    EXPECT_EQ(Next.bForward, !bTowardsEnd);

    // A plan from a loop side never ends on the stem; a reversed window becomes the minimum; with no
    // piece in the window the late draws take any other.
    int32 Side = Stem == 0 ? 1 : 0;
    for (int32 Round = 0; Round < 20; ++Round)
    {
        TArray<FRoadLaneRef> Queue;
        ASSERT_TRUE(ATrafficCar::PlanRoute(*Roads, FRoadLaneRef{Side, true, 0}, Roads->Pieces[Side].Points[0], 1e7f, 1e7f, Stream, Queue));
        ASSERT_FALSE(Queue.IsEmpty());
        EXPECT_NE(Queue.Last().PieceIndex, Stem);
        EXPECT_NE(Queue.Last().PieceIndex, Side);
    }
    TArray<FRoadLaneRef> Queue;
    EXPECT_FALSE(ATrafficCar::PlanRoute(*Roads, FRoadLaneRef{99, true, 0}, FVector::ZeroVector, 0.f, 1.f, Stream, Queue));
}

// The path scan: a standing box 10 m ahead, a moving leader at 20 m and 10 m, and one beside the lane.
TEST(TrafficCarObstacles, StopGapAndFollowCaps)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ATrafficCar* Car = StraightCar(Play);
    AActor* Thing = Play.Spawn<AActor>(FVector(5000, 5000, 0));
    // The box's near face (widened by the car's half width) just inside the probe 10 m ahead of the front
    // (the probes run every metre from a quarter of the car's length behind its front).
    const float Front = Car->BodyHalfLengthCm;
    auto FaceAt = [&](float Gap) { return FVector(Front + Gap - 5.f + Car->BodyHalfWidthCm + 50.f, 0, 50); };
    Car->Obstacles = {BoxObstacle(Thing, FaceAt(985.f), FVector(50, 50, 50))};
    FTrafficPathResult Path = Car->EvaluateObstacles();
    EXPECT_TRUE(Path.bInPath);
    EXPECT_NEAR(Path.PathFactor, 0.41f, 0.02f) << "(985 - 450) / 1350";

    // Beside the lane, out of reach of the widened probe line: nothing in the path.
    Car->Obstacles = {BoxObstacle(Thing, FVector(Front + 1000.f, 300.f, 50), FVector(50, 50, 50))};
    EXPECT_FALSE(Car->EvaluateObstacles().bInPath);

    // A leading car at 5 m/s: the cap at 20 m (with the probes reaching that far) and at 10 m.
    ATrafficCar* Leader = StraightCar(Play, FVector(0, 20000, 0));
    Leader->SpeedCmS = 500.f;
    Car->LookAheadCm = 2200.f;
    for (float Gap : {1985.f, 985.f})
    {
        FCarObstacle Record = BoxObstacle(Leader, FaceAt(Gap), FVector(50, 50, 50));
        Record.bIsRoadItem = false;
        Record.bIsTrafficCar = true;
        Record.ObstacleCar = Leader;
        Car->Obstacles = {Record};
        Path = Car->EvaluateObstacles();
        EXPECT_FLOAT_EQ(Path.PathFactor, 1.f);
        EXPECT_NEAR(Path.FollowCap, Gap > 1000.f ? 980.f : 380.f, 10.f) << Gap;
    }
    // A leader at 0.4 m/s counts as standing.
    Leader->SpeedCmS = 40.f;
    Path = Car->EvaluateObstacles();
    EXPECT_LT(Path.PathFactor, 1.f);
    EXPECT_GT(Path.FollowCap, 1e30f);
}

// The probes follow the route round a bend and out to the target offset: a box beyond the bend, one in the
// passing position far out to the side, and one clear of both.
TEST(TrafficCarObstacles, ProbesReachRoundTheBendAndOutToTheOffset)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ATrafficCar* Car = StraightCar(Play, FVector(0, 0, 0), 1000.0);
    for (double Y = 100.0; Y <= 3000.0; Y += 100.0) Car->AppendRoutePoint(FVector(1000, Y, 0));
    AActor* Thing = Play.Spawn<AActor>(FVector(5000, 5000, 0));
    const struct
    {
        const TCHAR* Name;
        float Offset;
        FVector Box;
        bool bInPath;
    } Cases[] = {
        {TEXT("beyond the bend"), 0.f, FVector(1000, 900, 50), true},
        {TEXT("far out in the passing position"), -1500.f, FVector(600, -1500, 50), true},
        {TEXT("clear of the lane"), 0.f, FVector(600, -800, 50), false},
        {TEXT("clear of the passing position"), -1500.f, FVector(600, -600, 50), false},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Car->TargetLateralOffsetCm = Case.Offset;
        Car->Obstacles = {BoxObstacle(Thing, Case.Box, FVector(50, 50, 50))};
        const FTrafficPathResult Path = Car->EvaluateObstacles();
        EXPECT_EQ(Path.bInPath, Case.bInPath);
        EXPECT_EQ(Path.InPathActor, Case.bInPath ? Thing : nullptr);
    }
}

// Two cars crossing 0.1 s apart: the higher index gives way; cars on one lane only follow.
TEST(TrafficCarObstacles, GiveWayByArrivalAndIndex)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ATrafficCar* First = StraightCar(Play, FVector(-1000, 0, 0), 4000.0);
    ATrafficCar* Second = Play.Spawn<ATrafficCar>(FVector(0, -1000, 0));
    Second->SetActorTickEnabled(false);
    for (double Y = 0.0; Y <= 4000.0; Y += 100.0) Second->AppendRoutePoint(FVector(0, -1000 + Y, 0));
    ASSERT_LT(First->GetObjectIndex(), Second->GetObjectIndex());
    // The second car reaches the crossing 0.1 s before the first (1.0 s against 1.1 s).
    First->SpeedCmS = 700.f;
    Second->SpeedCmS = 500.f;
    auto Record = [](ATrafficCar* Other) {
        FCarObstacle R;
        R.ObstacleActor = Other;
        R.bIsTrafficCar = true;
        R.ObstacleCar = Other;
        R.LocalBox = FBox(FVector(-1, -1, -1), FVector(1, 1, 1));
        R.BoxFrame = FTransform(FQuat::Identity, FVector(0, 0, -5000));
        return R;
    };
    First->Obstacles = {Record(Second)};
    Second->Obstacles = {Record(First)};
    EXPECT_FALSE(First->EvaluateObstacles().bGivingWay);
    const FTrafficPathResult Yield = Second->EvaluateObstacles();
    EXPECT_TRUE(Yield.bGivingWay);
    EXPECT_EQ(Yield.GiveWayCar, First);

    ATrafficCar* Behind = StraightCar(Play, FVector(-3000, 0, 0), 8000.0);
    Behind->SpeedCmS = 500.f;
    Behind->Obstacles = {Record(First)};
    EXPECT_FALSE(Behind->EvaluateObstacles().bGivingWay);
}

// A ring of four cars, and two cars facing each other: after just over 4 s the lowest index ghosts through
// the others.
TEST(TrafficCarBlockage, WaitCycleGhostsTheLowestIndex)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    for (const int32 Size : {4, 2})
    {
        SCOPED_TRACE(Size);
        TArray<ATrafficCar*> Ring;
        for (int32 I = 0; I < Size; ++I) Ring.Add(StraightCar(Play, FVector(0, 10000.0 * I + 100000.0 * Size, 0)));
        for (int32 Step = 0; Step < 230; ++Step)
            for (int32 I = 0; I < Size; ++I) Ring[I]->UpdateBlockage(1.f / 60.f, Ring[(I + 1) % Size], nullptr, true);
        EXPECT_FLOAT_EQ(Ring[0]->GhostCarsSeconds, 0.f) << "not before 4 s";
        for (int32 Step = 0; Step < 30; ++Step)
            for (int32 I = 0; I < Size; ++I) Ring[I]->UpdateBlockage(1.f / 60.f, Ring[(I + 1) % Size], nullptr, true);
        EXPECT_GT(Ring[0]->GhostCarsSeconds, 0.f);
        for (int32 I = 1; I < Size; ++I) EXPECT_FLOAT_EQ(Ring[I]->GhostCarsSeconds, 0.f) << I;
        EXPECT_EQ(Ring[0]->CollisionBox->GetCollisionResponseToChannel(ECC_Vehicle), ECR_Overlap);
        for (int32 Step = 0; Step < 250; ++Step) Ring[0]->UpdateBlockage(1.f / 60.f, nullptr, nullptr, false);
        EXPECT_FLOAT_EQ(Ring[0]->GhostCarsSeconds, 0.f);
        EXPECT_EQ(Ring[0]->CollisionBox->GetCollisionResponseToChannel(ECC_Vehicle), ECR_Block);
    }
}

// Waiting behind what will not move: a road blocker sends the car elsewhere after 20 s, but only while
// nobody sees it; any other item is ignored after 12 s; a pawn is waited for.
TEST(TrafficCarBlockage, BlockersItemsAndPawns)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TrafficRoadLevel), nullptr);
    UWorld* World = Play.World();
    Play.Step(1);
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.Clear"), World);
    Play.Step(1);
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(World);
    Roads->EnsureBuilt();
    const FVector Start = Roads->GetLanePoint(0, true, 2);
    enum class EKind
    {
        Blocker,
        Item,
        Pawn
    };
    struct FCase
    {
        const TCHAR* Name;
        EKind Kind;
        bool bSeen;
        float Seconds;
        bool bRelocated;
        bool bIgnored;
    };
    const FCase Cases[] = {
        {TEXT("a road blocker, in view, 25 s"), EKind::Blocker, true, 25.f, false, false},
        {TEXT("a road blocker, out of view, 19.9 s"), EKind::Blocker, false, 19.9f, false, false},
        {TEXT("a road blocker, out of view, 20.1 s"), EKind::Blocker, false, 20.1f, true, false},
        {TEXT("an item, 11.9 s"), EKind::Item, false, 11.9f, false, false},
        {TEXT("an item, 12.1 s"), EKind::Item, false, 12.1f, false, true},
        {TEXT("a pawn, 60 s"), EKind::Pawn, false, 60.f, false, false},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        ATrafficCar* Car = Play.Spawn<ATrafficCar>(Start);
        Car->SetActorTickEnabled(false);
        Car->RecoveryPlayerClearanceCm = 100.f;
        AActor* Thing = Case.Kind == EKind::Pawn ? Play.Spawn<APawn>(Start + FVector(0, 0, -5000)) : Play.Spawn<AActor>(Start + FVector(0, 0, -5000));
        FCarObstacle Record = BoxObstacle(Thing, Start + FVector(700, 0, 50), FVector(50, 50, 50));
        Record.bIsRoadItem = Case.Kind != EKind::Pawn;
        if (Case.Kind == EKind::Blocker)
        {
            Roads->RegisterRoadBlocker(Thing);
            Record.bFromRoadBlockers = true;
        }
        Car->Obstacles = {Record};
        const FVector Before = Car->GetActorLocation();
        const int32 Frames = FMath::RoundToInt(Case.Seconds * 60.f);
        for (int32 Frame = 0; Frame < Frames; ++Frame)
        {
            Car->LastRenderTime = Case.bSeen ? World->GetTimeSeconds() : -1000.0;
            Car->UpdateBlockage(1.f / 60.f, Thing, nullptr, true);
        }
        EXPECT_EQ(FVector::Dist2D(Car->GetActorLocation(), Before) > 2000.0, Case.bRelocated);
        EXPECT_EQ(Car->IgnoredObstacle.Get() == Thing && Car->IgnoreObstacleSeconds > 5.9f, Case.bIgnored);
        if (Case.Kind == EKind::Blocker) Roads->UnregisterRoadBlocker(Thing);
        Car->Destroy();
        Thing->Destroy();
    }
}

// A car against a wall that is no road blocker stands for 3 s, then drives through it for 2 s.
TEST(TrafficCarBlockage, AWallIsDrivenThroughAfterThreeSeconds)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    AActor* Wall = Play.Spawn<AActor>(FVector(600, 0, 100));
    UBoxComponent* Box = NewObject<UBoxComponent>(Wall);
    Box->SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName, false);
    Wall->SetRootComponent(Box);
    Box->SetWorldLocation(FVector(600, 0, 100));
    Box->SetBoxExtent(FVector(20, 500, 200), false);
    Box->RegisterComponent();
    ATrafficCar* Car = StraightCar(Play);
    ASSERT_TRUE(Car->MoveAlongRoute(FVector(0, 0, 0), FVector(1, 0, 0), 1.f / 60.f));
    const FVector Ahead(400, 0, 0);
    int32 Blocked = 0;
    while (Blocked < 600 && !Car->MoveAlongRoute(Ahead, FVector(1, 0, 0), 1.f / 60.f)) ++Blocked;
    EXPECT_NEAR(Blocked / 60.0, 3.0, 0.05) << "the move is refused for 3 s";
    EXPECT_FLOAT_EQ(Car->GhostStaticSeconds, 2.f);
    EXPECT_TRUE(Car->GetActorLocation().Equals(Ahead, 1.0)) << "then it goes through";
}

// The stuck log, both kinds of line.
TEST(TrafficCarBlockage, DebugStuckLines)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ATrafficCar* Car = StraightCar(Play);
    ATrafficCar* Ahead = StraightCar(Play, FVector(0, 5000, 0));
    AActor* Van = Play.Spawn<APawn>(FVector(0, 9000, 0));
    Ahead->WaitingOn = Van;
    Ahead->WaitSeconds = 3.25f;
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.DebugStuck 1"), Play.World());
    FLogCapture Log;
    Car->UpdateBlockage(0.1f, Ahead, nullptr, true);
    EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("in path: %s (which waits on %s, stuck 3.2s)"), *Ahead->GetName(), *Van->GetName())))
        ;
    Car->NextStuckLogTime = 0.0;
    Car->UpdateBlockage(0.1f, nullptr, nullptr, false);
    EXPECT_TRUE(Log.Contains(TEXT("nothing -- corner/accelerating")));
    Car->NextStuckLogTime = 0.0;
    Car->UpdateBlockage(0.1f, nullptr, Ahead, true);
    EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("giving way to %s"), *Ahead->GetName())));
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.DebugStuck 0"), Play.World());
}

// Cars on the test loop: cruise speed in range, a 90-degree bend at 55 %, a far car at its lower rate reaching
// the same place, relocation clear of everyone, and Traffic.Clear.
TEST(TrafficCarDriving, CruisesBendsAndRecovers)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TrafficRoadLevel), nullptr);
    UWorld* World = Play.World();
    Play.Step(2);
    TArray<ATrafficCar*> Cars;
    for (TActorIterator<ATrafficCar> It(World); It; ++It) Cars.Add(*It);
    for (ATrafficCar* Car : Cars)
    {
        EXPECT_GE(Car->PersonalCruiseSpeedCmS, 12.75f * 44.704f - 0.01f);
        EXPECT_LE(Car->PersonalCruiseSpeedCmS, 17.25f * 44.704f + 0.01f);
    }
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.Clear"), World);
    Play.Step(1);
    EXPECT_FALSE(TActorIterator<ATrafficCar>(World)) << "Traffic.Clear removes every car";

    // A car alone on the loop reaches the same point at 60 Hz as at its far rate.
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(World);
    Roads->EnsureBuilt();
    const FVector Start = Roads->GetLanePoint(0, true, 2);
    const FVector Next = Roads->GetLanePoint(0, true, 3);
    ATrafficCar* Near = World->SpawnActor<ATrafficCar>(Start, (Next - Start).Rotation());
    Near->FarTickDistanceCm = 1e9f; // always near: every frame
    Play.Step(1);
    const uint32 Seed = 1234;
    Near->SetActorLocationAndRotation(Start, (Next - Start).Rotation());
    Near->ResetState();
    Near->RandomStream.Initialize(int32(Seed));
    Near->PersonalCruiseSpeedCmS = 600.f;
    Play.StepSeconds(20.0);
    const FVector FullRate = Near->GetActorLocation();
    Near->Destroy();
    ATrafficCar* Far = World->SpawnActor<ATrafficCar>(Start, (Next - Start).Rotation());
    Far->FarTickDistanceCm = 0.f; // far from everyone: four times a second once under way
    Play.Step(1);
    Far->SetActorLocationAndRotation(Start, (Next - Start).Rotation());
    Far->ResetState();
    Far->RandomStream.Initialize(int32(Seed));
    Far->PersonalCruiseSpeedCmS = 600.f;
    Play.StepSeconds(20.0);
    EXPECT_GT(FVector::Dist2D(FullRate, Start), 3000.0);
    EXPECT_GT(Far->GetActorTickInterval(), 0.f);
    EXPECT_LT(FVector::Dist2D(Far->GetActorLocation(), FullRate), 400.0);

    // A relocation lands clear of the pawns, the other cars and the old place.
    Far->RecoveryPlayerClearanceCm = 100.f;
    Far->RecoveryTrafficClearanceCm = 2500.f;
    const FVector Old = Far->GetActorLocation();
    ASSERT_TRUE(Far->RelocateToRandomRoadSpot());
    EXPECT_GE(FVector::Dist2D(Far->GetActorLocation(), Old), 2500.0);
    EXPECT_TRUE(Far->RoutePoints.IsEmpty());
}

// A bend of 90 degrees 4 m ahead brings the target to 55 % of the cruise speed.
TEST(TrafficCarDriving, SharpBendSlowsTo55Percent)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ATrafficCar* Car = Play.Spawn<ATrafficCar>();
    Car->SetActorTickEnabled(false);
    for (double X = 0.0; X <= 500.0; X += 100.0) Car->AppendRoutePoint(FVector(X, 0, 0));
    for (double Y = 100.0; Y <= 3000.0; Y += 100.0) Car->AppendRoutePoint(FVector(500, Y, 0));
    const FVector T0 = Car->RouteDirectionAt(0.f);
    float A = 0.f;
    for (float D : {400.f, 800.f, 1200.f})
        A = FMath::Max(A, float(FMath::RadiansToDegrees(std::acos(FMath::Clamp(FVector::DotProduct(T0, Car->RouteDirectionAt(D)), -1.0, 1.0)))));
    EXPECT_NEAR(1.f + FMath::Clamp(A / 90.f, 0.f, 1.f) * (Car->SharpBendSpeedFraction - 1.f), 0.55f, 1e-3f);
}

// The first batch on the town and the console's further cars.
TEST(TrafficSpawn, TownBatchKeepsItsDistancesAndTheConsoleAddsAFew)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    UWorld* World = Play.World();
    Play.Step(2);
    TArray<ATrafficCar*> Cars;
    for (TActorIterator<ATrafficCar> It(World); It; ++It) Cars.Add(*It);
    EXPECT_GE(Cars.Num(), 30);
    EXPECT_LE(Cars.Num(), 50);
    for (ATrafficCar* Car : Cars)
    {
        EXPECT_GE(Car->PersonalCruiseSpeedCmS, 12.75f * 44.704f - 0.01f);
        EXPECT_LE(Car->PersonalCruiseSpeedCmS, 17.25f * 44.704f + 0.01f);
    }
    // Cars are put down 40 m from every player start, pawn and car, where the cars stand then. (On its first
    // tick a car starts its route at its lane's nearest point, a few metres off: the spots are read before.)
    {
        TArray<FVector> Clear, Standing;
        for (TActorIterator<APlayerStart> It(World); It; ++It) Clear.Add(It->GetActorLocation());
        for (TActorIterator<APawn> It(World); It; ++It) Clear.Add(It->GetActorLocation());
        for (ATrafficCar* Car : Cars) Standing.Add(Car->GetActorLocation());
        UTrafficSpawnSubsystem* Spawner = UTrafficSpawnSubsystem::Get(World);
        ASSERT_NE(Spawner, nullptr);
        ASSERT_GT(Spawner->SpawnTraffic(8), 0);
        TArray<FVector> New;
        for (TActorIterator<ATrafficCar> It(World); It; ++It)
            if (!Cars.Contains(*It)) New.Add(It->GetActorLocation());
        ASSERT_FALSE(New.IsEmpty());
        for (int32 I = 0; I < New.Num(); ++I)
        {
            for (const FVector& C : Clear) EXPECT_GE(FVector::Dist2D(New[I], C), 4000.0 - 0.01);
            for (const FVector& C : Standing) EXPECT_GE(FVector::Dist2D(New[I], C), 4000.0 - 0.01);
            for (int32 J = I + 1; J < New.Num(); ++J) EXPECT_GE(FVector::Dist2D(New[I], New[J]), 4000.0 - 0.01);
        }
        for (TActorIterator<ATrafficCar> It(World); It; ++It)
            if (!Cars.Contains(*It)) It->Destroy();
        Play.Step(1);
    }
    TMap<ATrafficCar*, FVector> Start;
    for (ATrafficCar* Car : Cars) Start.Add(Car, Car->GetActorLocation());
    Play.StepSeconds(30.0);
    int32 Moved = 0;
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(World);
    for (ATrafficCar* Car : Cars)
    {
        if (!IsValid(Car)) continue;
        if (FVector::Dist2D(Car->GetActorLocation(), Start[Car]) > 3000.0) ++Moved;
        double Beyond = 0.0;
        EXPECT_TRUE(WithinLaneAndPassingOffset(*Roads, Car->GetActorLocation(), Beyond)) << *Car->GetName() << " is " << Beyond << " cm too far out";
    }
    EXPECT_GT(Moved, Cars.Num() / 2);

    // A stuck car sent elsewhere lands 80 m from every pawn and 25 m from every other car.
    for (ATrafficCar* Car : Cars)
    {
        if (!IsValid(Car) || !Car->RelocateToRandomRoadSpot()) continue;
        for (TActorIterator<APawn> It(World); It; ++It) EXPECT_GE(FVector::Dist2D(Car->GetActorLocation(), It->GetActorLocation()), 8000.0);
        for (ATrafficCar* Other : Cars)
            if (IsValid(Other) && Other != Car) { EXPECT_GE(FVector::Dist2D(Car->GetActorLocation(), Other->GetActorLocation()), 2500.0); }
        break;
    }

    // A car on a dual piece passes one dual lane out, elsewhere twice the lane offset out.
    const UTrafficSettings* S = GetDefault<UTrafficSettings>();
    ATrafficCar* Probe = nullptr;
    for (ATrafficCar* Car : Cars)
        if (IsValid(Car)) Probe = Car;
    ASSERT_NE(Probe, nullptr);
    int32 Dual = -1, Plain = -1;
    for (int32 I = 0; I < Roads->Pieces.Num(); ++I) (Roads->Pieces[I].bDual ? Dual : Plain) = I;
    ASSERT_NE(Dual, -1) << "the town has dual roads";
    Probe->CurrentLane = FRoadLaneRef{Dual, true, 0};
    EXPECT_FLOAT_EQ(Probe->GetPassingOffset(), S->DualLaneWidthCm);
    Probe->CurrentLane = FRoadLaneRef{Plain, true, 0};
    EXPECT_FLOAT_EQ(Probe->GetPassingOffset(), 2.f * S->LaneOffsetCm);

    UTrafficSpawnSubsystem* Spawner = UTrafficSpawnSubsystem::Get(World);
    const int32 Before = Cars.Num();
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.Spawn 5"), World);
    EXPECT_LE(Spawner->LastSpawnAttempts, 150);
    int32 After = 0;
    for (TActorIterator<ATrafficCar> It(World); It; ++It) ++After;
    EXPECT_LE(After, Before + 5);
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.Spawn lots"), World);
    EXPECT_EQ(Spawner->LastSpawnAttempts, 0) << "not a number reads as 0";
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.Spawn 99999999999"), World);
    EXPECT_LE(Spawner->LastSpawnAttempts, 30000) << "a huge count is taken as 1000";
}

// Bounds given the wrong way round still draw from 30 to 50; an empty world is retried every 2 s, six times.
TEST(TrafficSpawn, SwappedBoundsAndRetriesWithoutRoads)
{
    UTrafficSettings* Settings = GetMutableDefault<UTrafficSettings>();
    const int32 Min = Settings->MinSpawnCount;
    const int32 Max = Settings->MaxSpawnCount;
    Settings->MinSpawnCount = 50;
    Settings->MaxSpawnCount = 30;
    {
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
        Play.Step(1);
        int32 Count = 0;
        for (TActorIterator<ATrafficCar> It(Play.World()); It; ++It) ++Count;
        EXPECT_GE(Count, 30);
        EXPECT_LE(Count, 50);
    }
    Settings->MinSpawnCount = Min;
    Settings->MaxSpawnCount = Max;

    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UTrafficSpawnSubsystem* Spawner = UTrafficSpawnSubsystem::Get(Play.World());
    ASSERT_NE(Spawner, nullptr);
    EXPECT_EQ(Spawner->TrafficSpawnRetriesLeft, 4) << "the try at 0 s";
    Play.StepSeconds(10.5);
    EXPECT_EQ(Spawner->TrafficSpawnRetriesLeft, -1) << "tries at 2, 4, 6, 8 and 10 s, then none";
    Play.StepSeconds(4.0);
    EXPECT_EQ(Spawner->TrafficSpawnRetriesLeft, -1);
}

// Steering round a standing road item 15 m ahead: at once, clear of it by the side gap, slowing to the pull-out
// share of the cruise speed, and turning back once past it.
TEST(TrafficCarOvertaking, StandingItemIsPassedAtOnce)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ATrafficCar* Car = StraightCar(Play);
    Car->SpeedCmS = Car->PersonalCruiseSpeedCmS;
    AActor* Cone = Play.Spawn<AActor>(FVector(5000, 5000, 0));
    const double Centre = Car->BodyHalfLengthCm + 1500.0;
    Car->Obstacles = {BoxObstacle(Cone, FVector(Centre, 0, 50), FVector(50, 50, 50))};
    Car->UpdateOvertake(1.f / 60.f, Cone, false);
    ASSERT_TRUE(Car->bOvertaking) << "a standing item is steered round without waiting";
    EXPECT_EQ(Car->OvertakenActor.Get(), Cone);
    const float C = Car->GetPassingOffset();
    EXPECT_FLOAT_EQ(C, 2.f * GetDefault<UTrafficSettings>()->LaneOffsetCm) << "no road network: twice the lane offset, to the right";
    const float Side = Car->TargetLateralOffsetCm;
    EXPECT_GT(Side, 0.f);
    EXPECT_GE(Side, 50.f + Car->BodyHalfWidthCm + Car->RoadItemSideGapCm) << "the side gap outside the widened box";
    EXPECT_LE(Side, 50.f + Car->BodyHalfWidthCm + Car->RoadItemSideGapCm + 50.f);
    EXPECT_NEAR(Car->OvertakeRemainingCm, Centre + 50.0 + Car->OvertakePassMarginCm + Car->BodyRearCm, 100.0)
        << "back once the origin is the margin and the rear past the box";
    const float Cap = Car->ApplyPullOutCaps(Car->PersonalCruiseSpeedCmS);
    EXPECT_LE(Cap, Car->OvertakePullOutSpeedFraction * Car->PersonalCruiseSpeedCmS + 1e-3f);
    EXPECT_GE(Cap, 60.f);

    // Past it, with its own lane clear, the car turns back in and ends the overtake once there.
    Car->LateralOffsetCm = Side;
    Car->SpeedCmS = 600.f;
    Car->UpdateOvertake(Car->OvertakeRemainingCm / 600.f + 0.01f, nullptr, false);
    EXPECT_TRUE(Car->bReturningToLane);
    EXPECT_FLOAT_EQ(Car->TargetLateralOffsetCm, 0.f);
    Car->LateralOffsetCm = 0.5f;
    Car->UpdateOvertake(0.01f, nullptr, false);
    EXPECT_FALSE(Car->bOvertaking);
    EXPECT_FLOAT_EQ(Car->LateralOffsetCm, 0.f);
}

// A pawn parked in the lane is overtaken only after the car has waited 5 s behind it, and only with 25 m of the
// other lane clear beyond the pass; a queue of cars never overtakes.
TEST(TrafficCarOvertaking, ParkedVanAfterTheWaitQueuesNever)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    const double Centre = 230.0 + 450.0 + 110.0 + 250.0;
    struct FCase
    {
        const TCHAR* Name;
        double OncomingBeyondPass; // where a car stands in the passing lane, past the end of the pass; 0: none
        bool bTrafficCarInPath;
        bool bOvertakes;
    };
    const FCase Cases[] = {
        {TEXT("clear other lane"), 0.0, false, true},
        {TEXT("oncoming 23 m past the pass"), 2300.0, false, false},
        {TEXT("oncoming 27 m past the pass"), 2700.0, false, true},
        {TEXT("a traffic car ahead"), 0.0, true, false},
    };
    double Row = 0.0;
    for (const FCase& Case : Cases)
    {
        Row += 20000.0;
        ATrafficCar* Car = StraightCar(Play, FVector(0, Row, 0));
        AActor* Ahead = Case.bTrafficCarInPath ? static_cast<AActor*>(StraightCar(Play, FVector(Centre, Row, 0)))
                                               : static_cast<AActor*>(Play.Spawn<APawn>(FVector(Centre, Row, 0)));
        FCarObstacle Record = BoxObstacle(Ahead, FVector(Centre, Row, 50), FVector(250, 100, 80));
        Record.bIsRoadItem = false;
        Record.bIsTrafficCar = Case.bTrafficCarInPath;
        Record.ObstacleCar = Cast<ATrafficCar>(Ahead);
        Car->Obstacles = {Record};
        const double Pass = 500.0 + (Centre - 250.0 - 110.0 - 230.0 + 35.0) + 230.0 + Car->OvertakePassMarginCm + Car->BodyRearCm;
        if (Case.OncomingBeyondPass > 0.0)
        {
            AActor* Oncoming = Play.Spawn<AActor>(FVector(0, Row + 5000, 0));
            Car->Obstacles.Add(BoxObstacle(Oncoming, FVector(Pass + Case.OncomingBeyondPass, Row + Car->GetPassingOffset(), 50), FVector(50, 50, 50)));
        }
        Car->SpeedCmS = 0.f;
        for (int32 Frame = 0; Frame < 295; ++Frame) Car->UpdateOvertake(1.f / 60.f, Ahead, true);
        EXPECT_FALSE(Car->bOvertaking) << Case.Name << ": not before 5 s";
        for (int32 Frame = 0; Frame < 1800 && !Car->bOvertaking; ++Frame) Car->UpdateOvertake(1.f / 60.f, Ahead, true);
        EXPECT_EQ(Car->bOvertaking, Case.bOvertakes) << Case.Name;
        if (Case.bOvertakes)
        {
            EXPECT_FLOAT_EQ(Car->TargetLateralOffsetCm, Car->GetPassingOffset()) << Case.Name << ": a pawn is passed in the other lane";
            EXPECT_NEAR(Car->OvertakeRemainingCm, Pass, 100.0) << Case.Name;
        }
    }
}

// Overtaking, a car coming the other way stops ahead in the passing position: the car goes back into its lane
// as soon as that is clear from its rear to the stop gap past its front.
TEST(TrafficCarOvertaking, HeadOnReturnsWhenTheLaneIsClear)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    for (const bool bLaneBlocked : {true, false})
    {
        const double Row = bLaneBlocked ? 0.0 : 20000.0;
        ATrafficCar* Car = StraightCar(Play, FVector(0, Row, 0));
        APawn* Van = Play.Spawn<APawn>(FVector(800, Row, 0));
        const float C = Car->GetPassingOffset();
        Car->bOvertaking = true;
        Car->OvertakenActor = Van;
        Car->OvertakeRemainingCm = 3000.f;
        Car->TargetLateralOffsetCm = Car->LateralOffsetCm = C;
        ATrafficCar* Oncoming = Play.Spawn<ATrafficCar>(FVector(1200, Row + C, 0), FRotator(0, 180, 0));
        Oncoming->SetActorTickEnabled(false);
        FCarObstacle Record = BoxObstacle(Oncoming, FVector(1200, Row + C, 50), FVector(225, 90, 60));
        Record.bIsRoadItem = false;
        Record.bIsTrafficCar = true;
        Record.ObstacleCar = Oncoming;
        Car->Obstacles = {Record};
        // The van still beside the car's front keeps its own lane shut.
        if (bLaneBlocked) Car->Obstacles.Add(BoxObstacle(Van, FVector(400, Row, 50), FVector(250, 100, 80)));
        Car->SpeedCmS = 0.f;
        Car->UpdateOvertake(1.f / 60.f, Oncoming, true);
        EXPECT_NE(Car->bReturningToLane, bLaneBlocked) << (bLaneBlocked ? "lane blocked" : "lane clear");
        EXPECT_FLOAT_EQ(Car->TargetLateralOffsetCm, bLaneBlocked ? C : 0.f);
    }
}

// Without a road network a car stands and waits; a frame of no time moves nothing; a crew session that hides
// ambient AI spawns no cars, and a car placed there stands down hidden, without collision or tick.
TEST(TrafficCarDriving, NoNetworkNoTimeAndTheCrewStandDown)
{
    {
        FPlayTest Play;
        Play.OpenBuiltLevel([](UWorld&) {});
        ATrafficCar* Car = Play.Spawn<ATrafficCar>(FVector(100, 200, 0));
        Play.StepSeconds(1.0);
        EXPECT_EQ(Car->GetActorLocation(), FVector(100, 200, 0));
        EXPECT_TRUE(Car->RoutePoints.IsEmpty());
    }
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TrafficRoadLevel), nullptr);
    UWorld* World = Play.World();
    Play.StepSeconds(3.0);
    TActorIterator<ATrafficCar> First(World);
    ASSERT_TRUE(First);
    ATrafficCar* Car = *First;
    ASSERT_GT(Car->SpeedCmS, 0.f);
    const FVector Here = Car->GetActorLocation();
    const float Distance = Car->RouteDistanceCm;
    const float Speed = Car->SpeedCmS;
    Car->Tick(0.f);
    EXPECT_TRUE(Car->GetActorLocation().Equals(Here, 1e-3));
    EXPECT_FLOAT_EQ(Car->RouteDistanceCm, Distance);
    EXPECT_FLOAT_EQ(Car->SpeedCmS, Speed);

    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.Clear"), World);
    Play.Step(1);
    World->SetNetMode(NM_ListenServer);
    ASSERT_TRUE(GetDefault<UKPCoopSettings>()->bHideAmbientAI);
    EXPECT_EQ(UTrafficSpawnSubsystem::Get(World)->SpawnTraffic(5), 0);
    EXPECT_FALSE(TActorIterator<ATrafficCar>(World));
    ATrafficCar* Placed = Play.Spawn<ATrafficCar>(Here);
    EXPECT_TRUE(Placed->IsHidden());
    EXPECT_FALSE(Placed->GetActorEnableCollision());
    EXPECT_FALSE(Placed->IsActorTickEnabled());
    World->SetNetMode(NM_Standalone);
}

// A rebuild of the road network under a driving car: it carries on from the new network's nearest lane point
// without a jump.
TEST(TrafficCarRoute, ARebuildContinuesWithoutAJump)
{
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TrafficRoadLevel), nullptr);
    UWorld* World = Play.World();
    Play.Step(1);
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.Clear"), World);
    Play.Step(1);
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(World);
    Roads->EnsureBuilt();
    const FVector Start = Roads->GetLanePoint(0, true, 2);
    ATrafficCar* Car = World->SpawnActor<ATrafficCar>(Start, (Roads->GetLanePoint(0, true, 3) - Start).Rotation());
    Car->FarTickDistanceCm = 1e9f;
    Play.StepSeconds(5.0);
    ASSERT_GT(Car->SpeedCmS, 100.f);
    const int32 Revision = Roads->BuildRevision;
    Roads->BuildRoadNetwork();
    ASSERT_NE(Roads->BuildRevision, Revision);
    FVector Last = Car->GetActorLocation();
    double Longest = 0.0;
    for (int32 Frame = 0; Frame < 20 * 60; ++Frame)
    {
        Play.Step(1);
        Longest = FMath::Max(Longest, FVector::Dist2D(Car->GetActorLocation(), Last));
        Last = Car->GetActorLocation();
    }
    EXPECT_LT(Longest, 17.25 * 44.704 / 60.0 * 1.5) << "no frame moves further than a fast car drives in it";
    EXPECT_GT(FVector::Dist2D(Last, Start), 3000.0);
    EXPECT_EQ(Car->RoadNetworkStamp, Roads->BuildRevision);
}

// What a car looks out for: a cone (knocked or standing) and road blockers in view are road items, litter is
// driven over, a hidden blocker is ignored.
TEST(TrafficCarObstacles, GatheringKeepsConesAndBlockersAndDropsLitter)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ATrafficCar* Car = StraightCar(Play);
    AKnockableProp* Cone = Play.Spawn<AKnockableProp>(FVector(900, 0, 40));
    Cone->KnockOver(FVector(300, 0, 0), Cone->GetActorLocation());
    AWasteLitter* Litter = Play.Spawn<AWasteLitter>(FVector(600, 0, 20));
    AKnockableProp* Standing = Play.Spawn<AKnockableProp>(FVector(1500, 300, 40));
    auto Blocker = [&](const FVector& At) { return BlockingBox(*Play.World(), At, FVector(40, 40, 60)); };
    AActor* Sign = Blocker(FVector(1800, 0, 60));
    AActor* HiddenSign = Blocker(FVector(1900, 0, 60));
    HiddenSign->SetActorHiddenInGame(true);
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(Play.World());
    ASSERT_NE(Roads, nullptr);
    Roads->RegisterRoadBlocker(Sign);
    Roads->RegisterRoadBlocker(HiddenSign);
    Play.Step(1);
    Car->NextGatherTime = 0.0;
    Car->GatherObstacles();
    auto Find = [&](AActor* Actor) {
        return Car->Obstacles.FindByPredicate([Actor](const FCarObstacle& R) { return R.ObstacleActor.Get() == Actor; });
    };
    ASSERT_NE(Find(Cone), nullptr) << "a knocked cone";
    EXPECT_TRUE(Find(Cone)->bIsRoadItem);
    EXPECT_EQ(Find(Litter), nullptr) << "litter is driven over";
    ASSERT_NE(Find(Sign), nullptr);
    EXPECT_TRUE(Find(Sign)->bFromRoadBlockers);
    EXPECT_EQ(Find(HiddenSign), nullptr) << "a hidden blocker";
    EXPECT_NE(Find(Standing), nullptr) << "a standing cone beside the lane";
    // The knocked cone in the lane stops the car short of it.
    const FTrafficPathResult Path = Car->EvaluateObstacles();
    EXPECT_TRUE(Path.bInPath);
    EXPECT_EQ(Path.InPathActor, Cone);

    // The cone's box is kept while it stands still and measured again once it moves, gathered again or not.
    auto Centre = [&]() {
        const FCarObstacle* Record = Find(Cone);
        return Record ? Record->BoxFrame.TransformPosition(Record->LocalBox.GetCenter()) : FVector(-1e9, 0, 0);
    };
    const FVector First = Centre();
    Car->NextGatherTime = 0.0;
    Car->GatherObstacles();
    EXPECT_EQ(Centre(), First) << "standing still, the same box";
    for (bool bAgain : {false, true})
    {
        Cone->SetActorLocation(Cone->GetActorLocation() + FVector(0, 250, 0), false, nullptr, ETeleportType::TeleportPhysics);
        const FVector Before = Centre();
        if (bAgain) Car->NextGatherTime = 0.0;
        Car->GatherObstacles();
        EXPECT_NEAR(Centre().Y, Before.Y + 250.0, 1e-3) << (bAgain ? "gathered again" : "between gathers");
    }
}

// Every car's box is measured from its own extent: one grown, then shrunk again, while its neighbour keeps
// the usual one, and a plain box item of another size among them.
TEST(TrafficCarObstacles, BoxesFollowEachCarsOwnExtent)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ATrafficCar* Car = StraightCar(Play);
    auto Parked = [&](const FVector& At) {
        ATrafficCar* Other = Play.Spawn<ATrafficCar>(At);
        Other->SetActorTickEnabled(false);
        return Other;
    };
    ATrafficCar* Leader = Parked(FVector(1200, 0, 0));
    ATrafficCar* Beside = Parked(FVector(1200, 800, 0));
    AActor* Crate = BlockingBox(*Play.World(), FVector(2500, -600, 60), FVector(70, 30, 60));
    UPrimitiveComponent* CrateBox = Cast<UPrimitiveComponent>(Crate->GetRootComponent());
    CrateBox->SetCollisionObjectType(ECC_PhysicsBody);
    CrateBox->SetSimulatePhysics(true);
    Play.Step(1);
    const FVector Usual = Beside->CollisionBox->GetUnscaledBoxExtent();
    auto SizeOf = [&](AActor* Actor) {
        const FCarObstacle* Record = Car->Obstacles.FindByPredicate([Actor](const FCarObstacle& R) { return R.ObstacleActor.Get() == Actor; });
        return Record ? Record->LocalBox.GetSize() : FVector(-1, -1, -1);
    };
    for (const FVector& Grown : {Usual * 1.5, FVector(Usual.X, Usual.Y + 40.0, Usual.Z), Usual})
    {
        Leader->CollisionBox->SetBoxExtent(Grown, false);
        for (bool bGather : {true, false})
        {
            SCOPED_TRACE(bGather ? "gathered" : "refreshed");
            Car->NextGatherTime = 0.0;
            if (bGather) Car->GatherObstacles();
            else Car->RefreshObstacles();
            EXPECT_TRUE(SizeOf(Leader).Equals(Grown * 2.0, 1e-3)) << *SizeOf(Leader).ToString();
            EXPECT_TRUE(SizeOf(Beside).Equals(Usual * 2.0, 1e-3)) << *SizeOf(Beside).ToString();
            EXPECT_TRUE(SizeOf(Crate).Equals(FVector(140, 60, 120), 1e-3)) << *SizeOf(Crate).ToString();
        }
    }
}

// A far car's ground: the kept height of static ground under its route, its own trace where the ground may move.
TEST(TrafficCarDriving, FarCarsStandOnTheKeptRoadHeight)
{
    FPlayTest Play;
    AActor* Deck = nullptr;
    Play.OpenBuiltLevel([&](UWorld& World) {
        BlockingBox(World, FVector(1500, 0, -20), FVector(1500, 800, 50), EComponentMobility::Static);
        Deck = BlockingBox(World, FVector(4500, 0, 30), FVector(1500, 800, 50));
    });
    ATrafficCar* Car = StraightCar(Play, FVector(0, 0, 0), 6000.0);
    UTrafficSpawnSubsystem* Spawner = UTrafficSpawnSubsystem::Get(Play.World());
    ASSERT_NE(Spawner, nullptr);
    ASSERT_NE(Deck, nullptr);
    Play.Step(1);

    float Z = 0.f;
    const int32 Known = Spawner->GetRouteGroundCount();
    ASSERT_TRUE(Spawner->FindRouteGround(FVector(1000, 0, 0), Z));
    EXPECT_NEAR(Z, 30.f, 1e-3f);
    EXPECT_TRUE(Spawner->FindRouteGround(FVector(1000, 0, 0), Z));
    EXPECT_EQ(Spawner->GetRouteGroundCount(), Known + 1) << "traced once";
    EXPECT_FALSE(Spawner->FindRouteGround(FVector(4500, 0, 0), Z)) << "ground that may move is not kept";
    EXPECT_FALSE(Spawner->FindRouteGround(FVector(1000, 5000, 0), Z)) << "nothing there";
    // Points without end (routes through junctions seldom repeat theirs) keep the kept heights within
    // their bound, and a point asked again still reads its ground.
    for (int32 I = 0; I <= UTrafficSpawnSubsystem::MaxRouteGround; ++I)
    {
        Spawner->FindRouteGround(FVector(100.0 + I * 0.1, 0, 0), Z);
        ASSERT_LE(Spawner->GetRouteGroundCount(), UTrafficSpawnSubsystem::MaxRouteGround);
    }
    ASSERT_TRUE(Spawner->FindRouteGround(FVector(1000, 0, 0), Z));
    EXPECT_NEAR(Z, 30.f, 1e-3f);

    // Far from everyone at its look at the ground: on the static slab the kept height, on the deck its own
    // trace, which follows the deck when it rises.
    auto LookAtGround = [&](float D) {
        Car->bFarFromEveryone = true;
        Car->bGroundInitialised = true;
        Car->NextGroundTraceTime = 0.0;
        Car->RouteDistanceCm = D;
        Car->SetActorLocation(Car->RoutePointAt(D) + FVector(0, 0, Car->GroundHeight));
        Car->MoveAlongRoute(Car->RoutePointAt(D), FVector(1, 0, 0), 1.f);
        return Car->GroundHeight;
    };
    EXPECT_NEAR(LookAtGround(1200.f), 30.f, 1e-3f);
    EXPECT_NEAR(Car->GroundPitch, 0.f, 1e-3f);
    EXPECT_NEAR(LookAtGround(4500.f), 80.f, 1e-3f);
    Deck->SetActorLocation(Deck->GetActorLocation() + FVector(0, 0, 60));
    EXPECT_NEAR(LookAtGround(4600.f), 140.f, 1e-3f);
}

// Stopped by a pawn in its lane, a car honks and flashes; a cone in its lane it steers round without a honk.
TEST(TrafficCarBody, HonksAtAPawnButNotAtACone)
{
    for (const bool bPawn : {true, false})
    {
        SCOPED_TRACE(bPawn ? "a pawn ahead" : "a cone ahead");
        FPlayTest Play;
        ASSERT_NE(Play.OpenLevel(TrafficRoadLevel), nullptr);
        UWorld* World = Play.World();
        Play.Step(1);
        IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.Clear"), World);
        Play.Step(1);
        URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(World);
        Roads->EnsureBuilt();
        const FVector Start = Roads->GetLanePoint(0, true, 1);
        ATrafficCar* Car = World->SpawnActor<ATrafficCar>(Start, (Roads->GetLanePoint(0, true, 2) - Start).Rotation());
        Car->FarTickDistanceCm = 1e9f;
        Play.Step(2);
        ASSERT_GE(Car->RoutePoints.Num(), 2);
        const FVector Ahead = Car->RoutePointAt(Car->RouteDistanceCm + 2000.f);
        if (bPawn)
        {
            APawn* Van = Play.Spawn<APawn>(Ahead);
            UBoxComponent* Box = NewObject<UBoxComponent>(Van);
            Box->SetCollisionProfileName(FName("Pawn"), false);
            Van->SetRootComponent(Box);
            Box->SetWorldLocation(Ahead + FVector(0, 0, 100));
            Box->SetBoxExtent(FVector(250, 100, 100), false);
            Box->RegisterComponent();
        }
        else
        {
            Play.Spawn<AKnockableProp>(Ahead + FVector(0, 0, 40));
        }
        bool bHonked = false;
        for (int32 Frame = 0; Frame < 8 * 60; ++Frame)
        {
            Play.Step(1);
            bHonked |= Car->HornCooldownSeconds > 0.f;
        }
        EXPECT_EQ(bHonked, bPawn);
    }
}

// A town of one straight road, a dead end at both ends: spots are drawn from it all the same, and a car
// drives to the end, turns round and comes back on its own road.
TEST(TrafficCarRoute, AnAllDeadEndNetworkStillDrives)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld& World) {
        AStaticMeshActor* Lawn = World.SpawnActor<AStaticMeshActor>(FVector(0, 0, 0), FRotator(0, 0, 0));
        Lawn->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/Garden/SM_Test_Lawn.SM_Test_Lawn")));
        Lawn->SetActorScale3D(FVector(100, 20, 1));
        AActor* Road = World.SpawnActor<AActor>(FVector(0, 0, 0), FRotator(0, 0, 0));
        auto* Spline = NewObject<USplineMeshComponent>(Road, FName(TEXT("Road")));
        Road->AddOwnedComponent(Spline);
        Road->SetRootComponent(Spline);
        Spline->SetCollisionEnabled(ECollisionEnabled::NoCollision);
        Spline->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/Roads/SM_Test_Road_Path.SM_Test_Road_Path")));
        const FVector Start(-4000, 0, 0), End(4000, 0, 0);
        Spline->SetStartAndEnd(Start, End - Start, End, End - Start);
        Spline->RegisterComponent();
    });
    UWorld* World = Play.World();
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(World);
    Roads->EnsureBuilt();
    ASSERT_EQ(Roads->Pieces.Num(), 1);
    EXPECT_TRUE(Roads->Pieces[0].bDeadEndBranch);
    FRandomStream Stream(3);
    FVector Spot;
    FRotator Heading;
    EXPECT_TRUE(Roads->PickRandomRoadSpot(Stream, Spot, Heading));
    TArray<FRoadLaneRef> Queue;
    EXPECT_FALSE(ATrafficCar::PlanRoute(*Roads, FRoadLaneRef{0, true, 0}, Roads->Pieces[0].Points[0], 1000.f, 5000.f, Stream, Queue))
        << "nowhere to plan for on one piece";
    const FRoadLaneRef Next = ATrafficCar::PickNextLane(*Roads, FRoadLaneRef{0, true, 3}, Stream);
    EXPECT_EQ(Next.PieceIndex, 0);
    EXPECT_FALSE(Next.bForward) << "the U-turn";

    for (TActorIterator<ATrafficCar> It(World); It; ++It) It->Destroy();
    Play.Step(1);
    const FVector From = Roads->GetLanePoint(0, true, 1);
    ATrafficCar* Car = World->SpawnActor<ATrafficCar>(From, (Roads->GetLanePoint(0, true, 2) - From).Rotation());
    Car->FarTickDistanceCm = 1e9f;
    double MinX = 1e9, MaxX = -1e9;
    int32 Backward = 0;
    for (int32 Frame = 0; Frame < 40 * 60; ++Frame)
    {
        Play.Step(1);
        const FVector At = Car->GetActorLocation();
        MinX = FMath::Min(MinX, At.X);
        MaxX = FMath::Max(MaxX, At.X);
        Backward += Car->GetActorForwardVector().X < -0.9;
        double Beyond = 0.0;
        if (Frame % 60 == 0) { EXPECT_TRUE(WithinLaneAndPassingOffset(*Roads, At, Beyond)) << Beyond; }
    }
    EXPECT_GT(MaxX, 3000.0) << "it drove to the far end";
    EXPECT_GT(Backward, 60) << "and came back the other way";
}
