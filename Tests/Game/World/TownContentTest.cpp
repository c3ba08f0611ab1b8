// The town level's own scenery: the trees leaves fall from, the street lamps and the spaceport, as
// the level file places and links them.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/World/AutumnLeavesSubsystem.h"
#include "Kelpmoor/World/ProjectProp.h"
#include "Kelpmoor/World/SpaceportLaunch.h"
#include "Kelpmoor/World/StreetLamp.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"
#include "Support/PlayTest.h"

namespace {
class TownContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World = Play.OpenLevel(TEXT("L_World"));
        ASSERT_NE(World, nullptr);
        Play.Step(2);
    }
    void TearDown() override { UWinterRoadSubsystem::SetSeasonOverride(-1); }

    FPlayTest Play;
    UWorld* World = nullptr;
};

TEST_F(TownContentTest, TheSpaceportIsLinkedToItsRocketCrawlerAndDestination)
{
    ASpaceportLaunch* Launch = nullptr;
    for (TActorIterator<ASpaceportLaunch> It(World); It; ++It)
        Launch = *It;
    ASSERT_NE(Launch, nullptr);
    ASSERT_NE(Launch->RocketActor, nullptr);
    ASSERT_NE(Launch->CrawlerActor, nullptr);
    ASSERT_NE(Launch->HaulDestination, nullptr);
    EXPECT_EQ(Launch->RocketActor->GetName(), TEXT("Spaceport_Rocket"));
    EXPECT_EQ(Launch->CrawlerActor->GetName(), TEXT("Spaceport_Crawler"));
    EXPECT_TRUE(Launch->bRestPoseCaptured);
    EXPECT_FALSE(Launch->ClosedRoadStart.IsZero());
    EXPECT_NE(Launch->ClosureGate->GetStaticMesh(), nullptr); // the security gate asset exists
    // The rocket is much wider than a cube, so the clearance comes from its real size.
    EXPECT_GT(Launch->ClearanceCm, 1500.f);

    // The mast beacon waits for the same project.
    AProjectProp* Mast = nullptr;
    for (TActorIterator<AProjectProp> It(World); It; ++It)
        Mast = *It;
    ASSERT_NE(Mast, nullptr);
    EXPECT_EQ(Mast->ProjectId, Launch->ProjectId);
    EXPECT_NE(Mast->OnlineMesh->GetStaticMesh(), nullptr);
    EXPECT_FALSE(Mast->bOnline);
}

TEST_F(TownContentTest, DeciduousTreesDropLeavesThatSettleUnderTheirCrowns)
{
    int32 Lamps = 0;
    for (TActorIterator<AStreetLamp> It(World); It; ++It)
        ++Lamps;
    EXPECT_GE(Lamps, 6);

    UAutumnLeavesSubsystem* Leaves = UAutumnLeavesSubsystem::GetLeavesSubsystem(World);
    ASSERT_NE(Leaves, nullptr);
    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Autumn));
    Leaves->RescanTrees();
    // Oaks and birches, not the pines.
    EXPECT_EQ(Leaves->Trees.Num(), 10);
    const FLeafTree* Oak = Leaves->Trees.FindByPredicate(
        [](const FLeafTree& Tree) { return FMath::IsNearlyEqual(Tree.Location.X, 1500.0, 1.0); });
    ASSERT_NE(Oak, nullptr);
    EXPECT_GE(Oak->CanopyRadius, 300.f);

    // Only the trunk collides: a leaf under the crown reaches the ground, one over the trunk does not.
    FVector Ground;
    ASSERT_TRUE(Leaves->TraceLeafGround(FVector(1500.0 + 250.0, 2500.0, 300.0), Ground));
    EXPECT_NEAR(Ground.Z, 0.0, 1.0);
    EXPECT_FALSE(Leaves->TraceLeafGround(FVector(1500.0, 2500.0, 300.0), Ground));
}
} // namespace
