// Harbour boats: the first departure and the waits at the ends, stopping short of a lowered bridge and
// letting it go once past, a loop that never stops, collision moored and under way, the turn in the last
// 30 s of a wait, and a path with no length; and the port's own harbour, bridge and boats.
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/SplineComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/HarbourBoat.h"
#include "Kelpmoor/World/HarbourWater.h"
#include "Kelpmoor/World/LiftBridge.h"
#include "Kelpmoor/World/TrafficSettings.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Support/PlayTest.h"

#include <cmath>

namespace {
class HarbourBoatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        // No passing car on a bridge's deck road to hold a lift: the town's traffic stays home.
        GetMutableDefault<UTrafficSettings>()->bSpawnTrafficOnStart = false;
        Play.OpenBuiltLevel([](UWorld&) {});
    }
    void TearDown() override { GetMutableDefault<UTrafficSettings>()->bSpawnTrafficOnStart = bTrafficWas; }
    const bool bTrafficWas = GetDefault<UTrafficSettings>()->bSpawnTrafficOnStart;

    AHarbourBoat* Boat(EHarbourBoatMode Mode, const TArray<FVector>& Points, ALiftBridge* Bridge = nullptr, float Cross = 0.f,
                       bool bLeaveAtOnce = false, float Cruise = 450.f, float Acceleration = 25.f)
    {
        const FTransform At(FVector(0, -20000, 0));
        AHarbourBoat* B = Play.World()->SpawnActorDeferred<AHarbourBoat>(AHarbourBoat::StaticClass(), At);
        B->Mode = Mode;
        B->PathPoints = Points;
        B->HullMesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Environment/Port/Boats/SM_Boat_Tug.SM_Boat_Tug"));
        B->Bridge = Bridge;
        B->BridgeCrossDistanceCm = Cross;
        if (bLeaveAtOnce) B->StartDelaySeconds = B->DwellSeconds = 0.f;
        B->CruiseSpeedCmS = Cruise;
        B->AccelerationCmS2 = Acceleration;
        B->FinishSpawning(At);
        return B;
    }

    double Now() const { return Play.World()->GetTimeSeconds(); }

    FPlayTest Play;
};

TEST_F(HarbourBoatTest, APingPongBoatLeavesFirstWithinItsDelayAndWaitsAtEachEnd)
{
    AHarbourBoat* Ferry = Boat(EHarbourBoatMode::PingPong, {FVector(0, 0, 0), FVector(3000, 0, 0)});
    ASSERT_TRUE(Ferry->HasUsablePath());
    EXPECT_TRUE(Ferry->IsWaiting());
    const double Wait = Ferry->GetDepartureTime() - Now();
    EXPECT_GE(Wait, 10.0 - 0.1);
    EXPECT_LE(Wait, 130.0 + 0.1);
    EXPECT_FALSE(Ferry->Hull->IsCollisionEnabled()) << "under way it passes through quays";
    ASSERT_TRUE(Play.StepUntil([&] { return !Ferry->IsWaiting(); }, int32((Wait + 1.0) * 60)));
    // Up to speed, then braking to a stop at the far end: 3000 cm at 25 cm/s^2 takes about 22 s.
    ASSERT_TRUE(Play.StepUntil([&] { return Ferry->IsWaiting(); }, 60 * 40));
    EXPECT_NEAR(Ferry->GetDistance(), 3000.f, 1.5f);
    EXPECT_EQ(Ferry->GetDirection(), -1.f);
    EXPECT_NEAR(Ferry->GetDepartureTime() - Now(), 120.0, 0.05);
    // It turns round in place in the last 30 s of the wait: 6 degrees a second.
    const float Heading = Ferry->Carrier->GetComponentRotation().Yaw;
    Play.StepSeconds(89.0);
    EXPECT_NEAR(Ferry->Carrier->GetComponentRotation().Yaw, Heading, 0.01);
    Play.StepSeconds(16.0);
    const double Turned = std::fabs(std::remainder(Ferry->Carrier->GetComponentRotation().Yaw - Heading, 360.0));
    EXPECT_NEAR(Turned, 90.0, 8.0);
    Play.StepSeconds(16.0);
    EXPECT_FALSE(Ferry->IsWaiting());
    EXPECT_NEAR(std::fabs(std::remainder(Ferry->Carrier->GetComponentRotation().Yaw - Heading, 360.0)), 180.0, 1.0);
}

TEST_F(HarbourBoatTest, ABoatStopsFiftyMetresShortOfALoweredBridgeAndLetsItGoFortyPast)
{
    ALiftBridge* Bridge = Play.Spawn<ALiftBridge>(FVector(0, 0, 0));
    // A van parked on the deck keeps the span down.
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 200));
    Van->GetVanMesh()->SetSimulatePhysics(false);
    AHarbourBoat* Ferry = Boat(EHarbourBoatMode::PingPong, {FVector(0, 0, 0), FVector(0, 40000, 0)}, Bridge, 20000.f, true, 2000.f, 400.f);
    Play.StepSeconds(60.0);
    EXPECT_TRUE(Ferry->HasRequestedLift());
    EXPECT_EQ(Bridge->GetState(), ELiftBridgeState::Closing);
    EXPECT_NEAR(Ferry->GetDistance(), 15000.f, 30.f);
    EXPECT_LT(Ferry->GetSpeed(), 1.f);
    Van->SetActorLocation(FVector(0, 30000, 200));
    ASSERT_TRUE(Play.StepUntil([&] { return Bridge->IsFullyRaised(); }, 60 * 40));
    ASSERT_TRUE(Play.StepUntil([&] { return !Ferry->HasRequestedLift(); }, 60 * 60));
    EXPECT_NEAR(Ferry->GetDistance(), 24000.f, 100.f);
    EXPECT_EQ(Bridge->GetRequesterCount(), 0);
}

TEST_F(HarbourBoatTest, ALoopBoatNeverStopsAndAMooredOneKeepsItsCollision)
{
    AHarbourBoat* Pilot =
        Boat(EHarbourBoatMode::Loop, {FVector(0, 0, 0), FVector(2000, 0, 0), FVector(2000, 2000, 0), FVector(0, 2000, 0)}, nullptr, 0.f, true);
    Play.StepSeconds(40.0);
    float Slowest = 1e9f;
    for (int32 Second = 0; Second < 120; ++Second)
    {
        Play.StepSeconds(1.0);
        Slowest = FMath::Min(Slowest, Pilot->GetSpeed());
        EXPECT_FALSE(Pilot->IsWaiting());
    }
    EXPECT_NEAR(Slowest, 450.f, 1.f);
    AHarbourBoat* Tug = Boat(EHarbourBoatMode::Moored, {});
    EXPECT_TRUE(Tug->Hull->IsCollisionEnabled());
    Play.StepSeconds(5.0);
    EXPECT_TRUE(Tug->Carrier->GetRelativeLocation().IsNearlyZero());
}

TEST_F(HarbourBoatTest, APathWithNoLengthLeavesTheBoatWhereItIs)
{
    AHarbourBoat* Stuck = Boat(EHarbourBoatMode::Loop, {FVector(100, 100, 0), FVector(100, 100, 0)}, nullptr, 0.f, true);
    EXPECT_FALSE(Stuck->HasUsablePath());
    Play.StepSeconds(10.0);
    EXPECT_TRUE(FMath::IsFinite(Stuck->GetDistance()));
    EXPECT_EQ(Stuck->GetDistance(), 0.f);
    EXPECT_TRUE(Stuck->Carrier->GetRelativeLocation().IsNearlyZero());
}

// The port: its harbour's water, its lift bridge closing Bascule Road for a lift, and its boats.
TEST(PortHarbour, TheBridgeClosesTheRoadLiftsAndReopensAndTheWaterLiesInTheBasin)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("/Game/Levels/Regions/L_PortArea")), nullptr);
    // The bridge's own timing, with no car parked on its deck.
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.Clear"), Play.World());
    Play.Step(2);
    ALiftBridge* Bridge = nullptr;
    AHarbourWater* Water = nullptr;
    int32 Boats = 0, Moving = 0, Held = 0;
    for (TActorIterator<AActor> It(Play.World()); It; ++It)
    {
        Bridge = Bridge ? Bridge : Cast<ALiftBridge>(*It);
        Water = Water ? Water : Cast<AHarbourWater>(*It);
        if (AHarbourBoat* Boat = Cast<AHarbourBoat>(*It))
        {
            ++Boats;
            Moving += Boat->Mode != EHarbourBoatMode::Moored && Boat->HasUsablePath();
            Held += !Boat->RequiredProjectId.IsNone();
            if (Boat->Bridge) { EXPECT_GT(Boat->BridgeCrossDistanceCm, 0.f); }
            // This test's lift is the only one: the ferry keeps away from the bridge.
            Boat->BridgeCrossDistanceCm = 0.f;
        }
    }
    ASSERT_TRUE(Bridge && Water);
    EXPECT_GE(Boats, 3);
    EXPECT_GE(Moving, 2);
    EXPECT_EQ(Held, 1);

    float Surface = 0.f, Wave = 0.f;
    EXPECT_EQ(AHarbourWater::FindWaterAt(Water, FVector(47000, -5000, -200), Surface, Wave), Water);
    EXPECT_EQ(AHarbourWater::FindWaterAt(Water, FVector(41500, -5000, 0), Surface, Wave), nullptr) << "the west quay";
    FTransform Spot;
    ASSERT_TRUE(Water->FindNearestRescueSpot(FVector(47000, -5000, -200), Spot));
    EXPECT_EQ(AHarbourWater::FindWaterAt(Water, Spot.GetLocation(), Surface, Wave), nullptr) << "rescued onto the quay";

    // A van driven off the quay sinks and comes out on the quay, with a splash.
    APawn* Van = Play.PlayerPawn();
    ASSERT_NE(Van, nullptr);
    Van->SetActorLocation(FVector(47000, -5000, 200), false, nullptr, ETeleportType::ResetPhysics);
    ASSERT_TRUE(Play.StepUntil([&] { return Play.PlayerPawn() && Play.PlayerPawn() != Van; }, 60 * 10));
    EXPECT_EQ(AHarbourWater::FindWaterAt(Water, Play.PlayerPawn()->GetActorLocation(), Surface, Wave), nullptr);
    EXPECT_GT(Water->SprayFX->GetLiveCount(), 0);

    URoadNetworkSubsystem* Roads = URoadNetworkSubsystem::Get(Play.World());
    ASSERT_NE(Roads, nullptr);
    auto Blocking = [&] {
        int32 Count = 0;
        for (const TWeakObjectPtr<AActor>& Blocker : Roads->GetRoadBlockers()) Count += Bridge->ObstacleProxies.Contains(Blocker.Get());
        return Count;
    };
    UObject* Requester = NewObject<UObject>();
    const double Asked = Play.World()->GetTimeSeconds();
    Bridge->RequestLift(Requester);
    Play.Step();
    EXPECT_EQ(Blocking(), 2);
    ASSERT_TRUE(Play.StepUntil([&] { return Bridge->IsFullyRaised(); }, 60 * 40));
    EXPECT_NEAR(Play.World()->GetTimeSeconds() - Asked, 30.0, 0.5);
    Bridge->ReleaseLift(Requester);
    ASSERT_TRUE(Play.StepUntil([&] { return Bridge->GetState() == ELiftBridgeState::Open; }, 60 * 60));
    EXPECT_GE(Play.World()->GetTimeSeconds() - Asked, 59.0);
    EXPECT_EQ(Blocking(), 0);
}
} // namespace
