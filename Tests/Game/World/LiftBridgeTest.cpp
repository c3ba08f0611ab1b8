// The lift bridge: requests, the road closed from the first warning to the last barrier, the lift's timing,
// withdrawals on the way, a van on the deck holding the span down, and its lights.
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"

#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/LiftBridge.h"
#include "Kelpmoor/World/RoadNetworkSubsystem.h"
#include "Support/PlayTest.h"

namespace {
// Gives each test its own world with one bridge at the origin, 5 m up, and two plain objects to
// ask for lifts. Play keeps the world; Bridge and Roads are raw pointers into it and hold only
// while that level is open.
class LiftBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([this](UWorld& World) { Bridge = World.SpawnActor<ALiftBridge>(FVector(0, 0, 500), FRotator(0, 0, 0)); });
        ASSERT_NE(Bridge, nullptr);
        // The deck's road would take passing cars: these checks want the deck to themselves.
        IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Traffic.Clear"), Play.World());
        Requester = NewObject<UObject>();
        Other = NewObject<UObject>();
        Roads = URoadNetworkSubsystem::Get(Play.World());
        ASSERT_NE(Roads, nullptr);
        ASSERT_EQ(Bridge->ObstacleProxies.Num(), 2);
    }

    // Counts only the road's blockers that are this bridge's own proxies, so another actor's block
    // can't pass for a closed bridge. Contains adds 1 or 0.
    int32 ProxiesBlocking()
    {
        int32 Count = 0;
        for (const TWeakObjectPtr<AActor>& Blocker : Roads->GetRoadBlockers())
            Count += Bridge->ObstacleProxies.Contains(Blocker.Get());
        return Count;
    }

    // Time is counted in steps, 60 to the second: 20 s allows 1200 steps. False means the state
    // didn't come up within them.
    bool StepUntilState(ELiftBridgeState State, double MaxSeconds)
    {
        return Play.StepUntil([&] { return Bridge->GetState() == State; }, int32(MaxSeconds * 60.0));
    }

    int32 LitLights() const
    {
        int32 Lit = 0;
        for (const UPointLightComponent* Light : Bridge->WarningLights) Lit += Light->Intensity > 0.f;
        return Lit;
    }

    FPlayTest Play;
    ALiftBridge* Bridge = nullptr;
    UObject* Requester = nullptr;
    UObject* Other = nullptr;
    URoadNetworkSubsystem* Roads = nullptr;
};

TEST_F(LiftBridgeTest, AFullLiftClosesTheRoadForAtLeastFiftyNineSeconds)
{
    EXPECT_EQ(LitLights(), 0);
    EXPECT_EQ(Bridge->WarningLights.Num(), 4);
    Bridge->RequestLift(Requester);
    // Asking twice is one request, so the single release further down is enough to let the span
    // come down.
    Bridge->RequestLift(Requester);
    EXPECT_EQ(Bridge->GetRequesterCount(), 1);
    Play.Step();
    EXPECT_EQ(Bridge->GetState(), ELiftBridgeState::Closing);
    EXPECT_EQ(ProxiesBlocking(), 2);
    EXPECT_TRUE(Bridge->BlockWest->IsCollisionEnabled());
    EXPECT_EQ(LitLights(), 2) << "the two lights at each end blink in turn";
    const double Asked = Play.World()->GetTimeSeconds();

    ASSERT_TRUE(StepUntilState(ELiftBridgeState::Raising, 20.0));
    EXPECT_FALSE(Bridge->IsFullyRaised());
    ASSERT_TRUE(StepUntilState(ELiftBridgeState::Raised, 40.0));
    EXPECT_NEAR(Play.World()->GetTimeSeconds() - Asked, 30.0, 0.2);
    EXPECT_TRUE(Bridge->IsFullyRaised());
    EXPECT_NEAR(Bridge->Span->GetRelativeLocation().Z, 2600.0, 1e-3);

    Bridge->ReleaseLift(Requester);
    // With its last requester gone the raised span waits a few seconds before it moves, hence the
    // 10 s.
    ASSERT_TRUE(StepUntilState(ELiftBridgeState::Lowering, 10.0));
    EXPECT_FALSE(Bridge->IsFullyRaised());
    EXPECT_EQ(ProxiesBlocking(), 2);
    ASSERT_TRUE(StepUntilState(ELiftBridgeState::Open, 40.0));
    // About 30 s of this went on getting up, which leaves some 29 s for the hold, the descent and
    // the barriers.
    EXPECT_GE(Play.World()->GetTimeSeconds() - Asked, 59.0);
    EXPECT_EQ(ProxiesBlocking(), 0);
    EXPECT_FALSE(Bridge->BlockWest->IsCollisionEnabled());
    Play.Step();
    EXPECT_EQ(LitLights(), 0);
}

TEST_F(LiftBridgeTest, AWithdrawalWhileClosingReopensAndOneWhileRaisingStillLifts)
{
    Bridge->RequestLift(Requester);
    Play.StepSeconds(2.0);
    ASSERT_EQ(Bridge->GetState(), ELiftBridgeState::Closing);
    Bridge->ReleaseLift(Requester);
    Play.Step();
    EXPECT_EQ(Bridge->GetState(), ELiftBridgeState::Reopening);
    ASSERT_TRUE(StepUntilState(ELiftBridgeState::Open, 5.0));
    // Exactly 0, with no tolerance: the lift was called off before the span had moved.
    EXPECT_EQ(Bridge->GetLiftFraction(), 0.f);

    Bridge->RequestLift(Other);
    ASSERT_TRUE(StepUntilState(ELiftBridgeState::Raising, 20.0));
    Play.StepSeconds(5.0);
    Bridge->ReleaseLift(Other);
    Play.StepSeconds(1.0);
    EXPECT_EQ(Bridge->GetState(), ELiftBridgeState::Raising);
    ASSERT_TRUE(StepUntilState(ELiftBridgeState::Raised, 20.0));
    const double Up = Play.World()->GetTimeSeconds();
    ASSERT_TRUE(StepUntilState(ELiftBridgeState::Lowering, 10.0));
    // Nobody has wanted the lift since early in the raising, yet the span stays up over 4 s before
    // lowering.
    EXPECT_GT(Play.World()->GetTimeSeconds() - Up, 4.0);
}

TEST_F(LiftBridgeTest, AVanParkedOnTheDeckHoldsTheSpanDown)
{
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 700));
    ASSERT_NE(Van, nullptr);
    // Without physics the van stays where it is put, so nothing but the move below clears the
    // deck.
    Van->GetVanMesh()->SetSimulatePhysics(false);
    Bridge->RequestLift(Requester);
    // Longer than the 30 s a free bridge takes to be fully up, so the van is what keeps it in
    // Closing.
    Play.StepSeconds(40.0);
    EXPECT_EQ(Bridge->GetState(), ELiftBridgeState::Closing);
    EXPECT_EQ(Bridge->GetLiftFraction(), 0.f);
    EXPECT_EQ(LitLights(), 2);
    Van->SetActorLocation(FVector(0, 20000, 700));
    // The closing time ran out long ago and only the van was in the way, so 60 steps are enough.
    ASSERT_TRUE(StepUntilState(ELiftBridgeState::Raising, 1.0));
}

TEST_F(LiftBridgeTest, ARequesterThatIsGoneIsDropped)
{
    AActor* Boat = Play.Spawn<AActor>(FVector(0, 0, 0));
    Bridge->RequestLift(Boat);
    // A null requester is ignored: the count stays at the boat's 1.
    Bridge->RequestLift(nullptr);
    EXPECT_EQ(Bridge->GetRequesterCount(), 1);
    Play.Step();
    ASSERT_EQ(Bridge->GetState(), ELiftBridgeState::Closing);
    // The boat never calls ReleaseLift; the bridge has to notice by itself that its requester is
    // destroyed, and within two steps.
    Boat->Destroy();
    Play.Step(2);
    EXPECT_EQ(Bridge->GetRequesterCount(), 0);
    EXPECT_TRUE(StepUntilState(ELiftBridgeState::Open, 4.0));
    EXPECT_EQ(Bridge->GetLiftFraction(), 0.f);
}
} // namespace
