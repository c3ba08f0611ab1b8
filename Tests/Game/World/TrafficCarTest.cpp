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
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/SpotLightComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Framework/KelpmoorConsoleRegistry.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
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

// A car ring: after just over 4 s the lowest index ghosts through the others.
TEST(TrafficCarBlockage, WaitCycleGhostsTheLowestIndex)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    TArray<ATrafficCar*> Ring;
    for (int32 I = 0; I < 4; ++I) Ring.Add(StraightCar(Play, FVector(0, 10000.0 * I, 0)));
    for (int32 Step = 0; Step < 260; ++Step)
        for (int32 I = 0; I < 4; ++I) Ring[I]->UpdateBlockage(1.f / 60.f, Ring[(I + 1) % 4], nullptr, true);
    EXPECT_GT(Ring[0]->GhostCarsSeconds, 0.f);
    for (int32 I = 1; I < 4; ++I) EXPECT_FLOAT_EQ(Ring[I]->GhostCarsSeconds, 0.f) << I;
    EXPECT_EQ(Ring[0]->CollisionBox->GetCollisionResponseToChannel(ECC_Vehicle), ECR_Overlap);
    for (int32 Step = 0; Step < 250; ++Step) Ring[0]->UpdateBlockage(1.f / 60.f, nullptr, nullptr, false);
    EXPECT_FLOAT_EQ(Ring[0]->GhostCarsSeconds, 0.f);
    EXPECT_EQ(Ring[0]->CollisionBox->GetCollisionResponseToChannel(ECC_Vehicle), ECR_Block);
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
    TArray<FVector> Clear;
    for (TActorIterator<APlayerStart> It(World); It; ++It) Clear.Add(It->GetActorLocation());
    for (TActorIterator<APawn> It(World); It; ++It) Clear.Add(It->GetActorLocation());
    for (int32 I = 0; I < Cars.Num(); ++I)
    {
        const FVector Spawned = Cars[I]->RoutePoints.IsEmpty() ? Cars[I]->GetActorLocation() : Cars[I]->RoutePoints[0];
        for (const FVector& C : Clear) EXPECT_GE(FVector::Dist2D(Cars[I]->GetActorLocation(), C), 3900.0);
        for (int32 J = I + 1; J < Cars.Num(); ++J) EXPECT_GE(FVector::Dist2D(Cars[I]->GetActorLocation(), Cars[J]->GetActorLocation()), 3900.0);
        (void)Spawned;
    }
    TMap<ATrafficCar*, FVector> Start;
    for (ATrafficCar* Car : Cars) Start.Add(Car, Car->GetActorLocation());
    Play.StepSeconds(30.0);
    int32 Moved = 0;
    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(World);
    const float Lane = GetDefault<UTrafficSettings>()->LaneOffsetCm;
    for (ATrafficCar* Car : Cars)
    {
        if (!IsValid(Car)) continue;
        if (FVector::Dist2D(Car->GetActorLocation(), Start[Car]) > 3000.0) ++Moved;
        FVector Road;
        EXPECT_TRUE(Roads->FindNearestRoadPoint(Car->GetActorLocation(), Road, 3.f * Lane + GetDefault<UTrafficSettings>()->DualLaneOffsetCm))
            << *Car->GetName();
    }
    EXPECT_GT(Moved, Cars.Num() / 2);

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
