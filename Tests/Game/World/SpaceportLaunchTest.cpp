/*
 * Runs the spaceport's launch cycle by writing days and hours into a nearly stopped clock, then
 * reads back haul pay, road closure, messages and the poses of rocket and crawler. Two kinds of
 * time are at work: the schedule, the closure and the roll-out follow the game clock, while a
 * lift-off in progress advances with stepped seconds. OpenSpaceport builds the level and SetClock
 * jumps to a moment and steps so that the spaceport can react. The last test builds its own level,
 * because it needs a spaceport that begins play with no clock.
 */
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/SpaceportLaunch.h"
#include "Kelpmoor/World/TrafficExclusionZone.h"
#include "Support/PlayTest.h"

// A vehicle stand-in with a root to stand at the gate.
class ASpaceportTestPawn : public APawn
{
    KP_CLASS(ASpaceportTestPawn, APawn)

public:
    // The root carries the pawn's transform; without it the pawn could be neither placed at the
    // gate nor moved away from it.
    ASpaceportTestPawn() { SetRootComponent(CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")))); }
};
KP_IMPLEMENT_CLASS(ASpaceportTestPawn)

namespace {
// The pad and the crawler's parking place differ in both X and Y, so a crawler part of the way
// along can be checked on each axis.
const FVector RocketPad(20000.0, 0.0, 600.0);
const FVector CrawlerPark(0.0, 10000.0, 0.0);
const FVector RoadStart(30000.0, -5000.0, 0.0);
const FVector RoadEnd(30000.0, 5000.0, 0.0);

class SpaceportLaunchTest : public ::testing::Test
{
protected:
    // A spaceport with rocket, crawler, destination (base pay 2) and a closable road; the clock is frozen.
    void OpenSpaceport(bool bNeedsProject)
    {
        UStaticMesh* Cube = Cast<UStaticMesh>(
            StaticLoadObject(UStaticMesh::StaticClass(), nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
        Play.OpenBuiltLevel([&](UWorld& World) {
            Clock = World.SpawnActor<ADayNightCycleManager>();
            Rocket = World.SpawnActor<AStaticMeshActor>(RocketPad, FRotator(0, 0, 0));
            Rocket->GetStaticMeshComponent()->SetStaticMesh(Cube);
            Crawler = World.SpawnActor<AStaticMeshActor>(CrawlerPark, FRotator(0, 90, 0));
            Crawler->GetStaticMeshComponent()->SetStaticMesh(Cube);
            Destination = World.SpawnActor<AHaulageDestination>();
            // A scale other than 1 shows that the launch bonus multiplies the destination's own
            // value (2 x 1.5 = 3) and that exactly this value comes back afterwards.
            Destination->PayoutMultiplierScale = 2.f;
            Launch = World.SpawnActor<ASpaceportLaunch>();
            // The references are set inside the builder, before begin play, so the spaceport
            // starts with its rocket, crawler and destination known.
            Launch->RocketActor = Rocket;
            Launch->CrawlerActor = Crawler;
            Launch->HaulDestination = Destination;
            Launch->ClosedRoadStart = RoadStart;
            Launch->ClosedRoadEnd = RoadEnd;
            // With no project id the spaceport counts as online from the start; otherwise the
            // class's own id stays and the project must first be restored.
            if (!bNeedsProject)
                Launch->ProjectId = NAME_None;
        });
        ASSERT_NE(Launch, nullptr);
        // The clock still ticks, but a game hour now takes about 42 million real seconds, so even
        // a minute of stepping does not shift the hour noticeably.
        Clock->DayLengthRealSecondsOverride = 1.0e9f;
        // Subscribes before the first step, so messages sent from the first step onwards are
        // collected in order.
        Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>()->OnHaulageMessage.AddLambda(
            [this](const FString& Message, const FLinearColor&) { Messages.Add(Message); });
        Play.Step(1);
    }

    // Day and hour are both written before any step, so the spaceport sees one jump and never a
    // mix of the new day with the old hour. A caller passes a longer step where the spaceport
    // needs more time to react.
    void SetClock(int32 Day, float Hour, double StepSeconds = 0.1)
    {
        Clock->DayNumber = Day;
        Clock->TimeOfDay = Hour;
        Play.StepSeconds(StepSeconds);
    }

    // Destroyed actors can still turn up in the iteration for a while, so zones already being
    // destroyed are not counted.
    int32 ExclusionZones() const
    {
        int32 N = 0;
        for (TActorIterator<ATrafficExclusionZone> It(Play.World()); It; ++It)
            if (!It->IsActorBeingDestroyed())
                ++N;
        return N;
    }

    // Compares whole messages, not parts of them, so any change in wording makes this false.
    bool HasMessage(const TCHAR* Text) const { return Messages.Contains(FString(Text)); }

    FPlayTest Play;
    ADayNightCycleManager* Clock = nullptr;
    AStaticMeshActor* Rocket = nullptr;
    AStaticMeshActor* Crawler = nullptr;
    AHaulageDestination* Destination = nullptr;
    ASpaceportLaunch* Launch = nullptr;
    TArray<FString> Messages;
};

TEST_F(SpaceportLaunchTest, ScheduleFindsTheLatestLaunchAtOrBeforeAnHour)
{
    OpenSpaceport(false);
    struct FCase
    {
        int32 EveryDays;
        int32 Day;
        double Hour;
        double Expected;
    };
    // Hours count from midnight at the start of day 1, and launch days are multiples of EveryDays.
    // Day 3 at 13:00 is 2 x 24 + 13 = 61 and day 6 is 5 x 24 + 13 = 133. At 12:30 on day 6 the
    // time is 132.5, so the answer is still 61. -1 means that there has been no launch, which is
    // also the answer for an interval of zero or less.
    const FCase Cases[] = {
        {3, 1, 8.0, -1.0},  {3, 2, 23.0, -1.0}, {3, 3, 12.99, -1.0}, {3, 3, 13.0, 61.0},
        {3, 5, 8.0, 61.0},  {3, 6, 12.5, 61.0}, {3, 6, 13.0, 133.0}, {1, 1, 12.0, -1.0},
        {1, 2, 12.0, 13.0}, {0, 6, 13.0, -1.0}, {-2, 9, 20.0, -1.0},
    };
    for (const FCase& Case : Cases)
    {
        Launch->LaunchEveryDays = Case.EveryDays;
        EXPECT_DOUBLE_EQ(Launch->LastScheduledLaunch((Case.Day - 1) * 24.0 + Case.Hour), Case.Expected)
            << "every " << Case.EveryDays << " days, day " << Case.Day << " at " << Case.Hour;
    }
    // A time before day 1 has no launch behind it either.
    EXPECT_DOUBLE_EQ(Launch->LastScheduledLaunch(-1.0), -1.0);
}

TEST_F(SpaceportLaunchTest, LaunchDayPaysMoreClosesTheRoadAndLiftsOffAtOne)
{
    OpenSpaceport(false);
    EXPECT_FLOAT_EQ(Destination->PayoutMultiplierScale, 2.f);

    SetClock(3, 9.f);
    // The bonus is already on at 9:00 of the launch day, four hours before lift-off: 2 x 1.5 = 3.
    EXPECT_FLOAT_EQ(Destination->PayoutMultiplierScale, 3.f);
    ASSERT_EQ(Messages.Num(), 1);
    EXPECT_EQ(Messages[0], FString(TEXT("Launch day at Doduduzado: lift-off at 13:00. Container hauls to the "
                                        "spaceport pay 50% more until then.")));
    SetClock(3, 10.f);
    EXPECT_EQ(Messages.Num(), 1); // announced once a day
    EXPECT_FALSE(Launch->IsRoadClosed());

    SetClock(3, 12.5f);
    EXPECT_TRUE(Launch->IsRoadClosed());
    EXPECT_TRUE(Launch->ClosureGate->GetVisibleFlag());
    EXPECT_TRUE(Launch->ClosureGate->IsCollisionEnabled());
    // The gate blocks the road itself, and the exclusion zone beside it exists only while the road
    // is closed.
    EXPECT_EQ(ExclusionZones(), 1);
    EXPECT_TRUE(HasMessage(TEXT("Spaceport Road is closed past the pad until the rocket is away.")));
    EXPECT_FALSE(Launch->IsLaunchRunning());

    // Reaching 13:00 does several things in one step: the bonus ends, the gate and zone go, and
    // the lift-off begins.
    SetClock(3, 13.f);
    EXPECT_FLOAT_EQ(Destination->PayoutMultiplierScale, 2.f);
    EXPECT_FALSE(Launch->IsRoadClosed());
    EXPECT_FALSE(Launch->ClosureGate->GetVisibleFlag());
    EXPECT_EQ(ExclusionZones(), 0);
    EXPECT_TRUE(Launch->IsLaunchRunning());
    EXPECT_TRUE(HasMessage(TEXT("Spaceport Road is open again.")));
    EXPECT_TRUE(HasMessage(TEXT("Lift-off at Doduduzado! Another rocket away from the spaceport.")));
    EXPECT_TRUE(Launch->FlameLight->IsLightOn());

    // Six seconds of ignition on the pad, then 45 s of climb to about 3.9 km, then gone.
    Play.StepSeconds(5.5);
    // With the 0.1 s stepped by SetClock, 5.6 s have passed, just short of the 6 s of ignition, so
    // flame and smoke are there but the rocket has not moved.
    EXPECT_NEAR(Rocket->GetActorLocation().Z, RocketPad.Z, 1e-6);
    EXPECT_GT(Launch->Flame->GetLiveCount(), 0);
    EXPECT_GT(Launch->Smoke->GetLiveCount(), 0);
    ASSERT_TRUE(Play.StepUntil([&] { return !Launch->IsLaunchRunning(); }, 60 * 60));
    // 0.75 x 260 x 45 x 45 = 394,875 units of climb; the tolerance of 2000 is about half a
    // percent.
    EXPECT_NEAR(Rocket->GetActorLocation().Z - RocketPad.Z, 0.75 * 260.0 * 45.0 * 45.0, 2000.0);
    EXPECT_TRUE(Rocket->IsHidden());
    EXPECT_FALSE(Launch->FlameLight->GetVisibleFlag());
}

TEST_F(SpaceportLaunchTest, NothingHappensWhileTheProjectIsOffline)
{
    // Keeps the class's own project id, and that project has not been restored.
    OpenSpaceport(true);
    SetClock(3, 9.f, 1.5);
    EXPECT_FLOAT_EQ(Destination->PayoutMultiplierScale, 2.f);
    // Day 3 at 12:36 and 13:06 would close the road and launch if the project were online.
    SetClock(3, 12.6f);
    EXPECT_FALSE(Launch->IsRoadClosed());
    SetClock(3, 13.1f);
    EXPECT_FALSE(Launch->IsLaunchRunning());
    EXPECT_TRUE(Messages.IsEmpty());
    EXPECT_FALSE(Rocket->IsHidden());
    EXPECT_EQ(Rocket->GetActorLocation(), RocketPad);

    // Once the project is online the next launch day runs as usual.
    Play.GameInstance()->GetSubsystem<URegionSubsystem>()->SetProjectRestored(Launch->ProjectId, true);
    // The longer step gives the spaceport time to notice that the project is online before the pay
    // is checked.
    SetClock(6, 12.f, 1.5);
    EXPECT_FLOAT_EQ(Destination->PayoutMultiplierScale, 3.f);
    SetClock(6, 13.f);
    EXPECT_TRUE(Launch->IsLaunchRunning());
}

TEST_F(SpaceportLaunchTest, SkippingPastSeveralLaunchTimesGivesOneLateLaunch)
{
    OpenSpaceport(false);
    // Day 2 comes before the first launch day, so nothing has flown and nothing is due when the
    // clock jumps.
    SetClock(2, 10.f);
    // Days 3 and 6 and day 9 at 13:00 are all skipped at once: only the latest launches, late.
    SetClock(9, 15.f);
    ASSERT_TRUE(Launch->IsLaunchRunning());
    // The launch is booked at its scheduled time and not at the 15:00 when it really starts: eight
    // full days and 13 hours make 205.
    EXPECT_DOUBLE_EQ(Launch->LastLaunchHours, 8.0 * 24.0 + 13.0);
    ASSERT_TRUE(Play.StepUntil([&] { return !Launch->IsLaunchRunning(); }, 60 * 60));
    // Launches still owed for days 3 and 6 would start once the first is over, so the level runs
    // on a little before the check.
    Play.StepSeconds(2.0);
    EXPECT_FALSE(Launch->IsLaunchRunning());
    int32 LiftOffs = 0;
    for (const FString& Message : Messages)
        if (Message.StartsWith(TEXT("Lift-off at Doduduzado!")))
            ++LiftOffs;
    EXPECT_EQ(LiftOffs, 1);
}

TEST_F(SpaceportLaunchTest, LaunchEveryZeroDaysNeverLaunches)
{
    OpenSpaceport(false);
    Launch->LaunchEveryDays = 0;
    // Pairs of day and hour that, at one launch every three days, would fall in the bonus, the
    // closed road and the time just after lift-off.
    const float Hours[][2] = {{3.f, 9.f}, {3.f, 12.75f}, {3.f, 13.5f}, {6.f, 12.75f}, {6.f, 13.5f}};
    for (const auto& At : Hours)
    {
        SetClock(int32(At[0]), At[1]);
        EXPECT_FLOAT_EQ(Destination->PayoutMultiplierScale, 2.f) << At[0] << " " << At[1];
        EXPECT_FALSE(Launch->IsRoadClosed()) << At[0] << " " << At[1];
        EXPECT_FALSE(Launch->IsLaunchRunning()) << At[0] << " " << At[1];
    }
    EXPECT_TRUE(Messages.IsEmpty());
    EXPECT_FALSE(Rocket->IsHidden());
    EXPECT_EQ(Rocket->GetActorLocation(), RocketPad);
}

TEST_F(SpaceportLaunchTest, AVehicleAtTheGateKeepsTheRoadOpenUntilItMovesOff)
{
    OpenSpaceport(false);
    // The gate stands at the start of the road. A pawn 500 units away holds it open; one 2000
    // units away does not.
    APawn* Pawn = Play.World()->SpawnActor<ASpaceportTestPawn>(RoadStart + FVector(500.0, 0.0, 0.0), FRotator(0, 0, 0));
    ASSERT_NE(Pawn, nullptr);
    SetClock(3, 12.6f);
    EXPECT_FALSE(Launch->IsRoadClosed());
    // Ten more frames show that the closure really waits for the vehicle and is not just a frame
    // late.
    Play.Step(10);
    EXPECT_FALSE(Launch->IsRoadClosed());
    Pawn->SetActorLocation(RoadStart + FVector(2000.0, 0.0, 0.0));
    // One frame is enough, so the wait is checked again on each step and the road closes as soon
    // as the gate is clear.
    Play.Step(1);
    EXPECT_TRUE(Launch->IsRoadClosed());
}

TEST_F(SpaceportLaunchTest, RestPosesFollowTheClockAfterALaunch)
{
    OpenSpaceport(false);
    // Height of the rocket's origin above the crawler's while it is being carried.
    const double DeckZ = 660.0;
    struct FCase
    {
        int32 Day;
        float Hour;
        bool bRocketShown;
        double CrawlerProgress; // share of the way from parking to the pad
        // Also true for the hidden rocket at 14:00: it already rides on the parked crawler, out of
        // sight, and is shown there by 15:30.
        bool bRocketOnCrawler;
    };
    // Launch at day 3 13:00; roll-out day 4 06:00-09:00; crawler back by 12:00.
    const FCase Cases[] = {
        {3, 14.f, false, 0.0, true},  {3, 15.5f, true, 0.0, true},  {4, 7.5f, true, 0.5, true},
        {4, 10.5f, true, 0.5, false}, {4, 12.5f, true, 0.0, false},
    };
    // The launch has to be flown to its end first, since the poses below are timed from it and a
    // running lift-off moves the rocket itself.
    SetClock(3, 13.f);
    ASSERT_TRUE(Play.StepUntil([&] { return !Launch->IsLaunchRunning(); }, 60 * 60));
    const FVector Way = RocketPad - CrawlerPark;
    for (const FCase& Case : Cases)
    {
        SetClock(Case.Day, Case.Hour);
        const FVector C = Crawler->GetActorLocation();
        // At 7:30 half of the three-hour roll-out is done, so the crawler is at X 10000, Y 5000.
        // At 10:30 it is at the same point on its way back, now without the rocket.
        EXPECT_NEAR(C.X, CrawlerPark.X + Case.CrawlerProgress * Way.X, 1.0) << Case.Day << " " << Case.Hour;
        EXPECT_NEAR(C.Y, CrawlerPark.Y + Case.CrawlerProgress * Way.Y, 1.0) << Case.Day << " " << Case.Hour;
        EXPECT_EQ(!Rocket->IsHidden(), Case.bRocketShown) << Case.Day << " " << Case.Hour;
        const FVector R = Rocket->GetActorLocation();
        if (Case.bRocketOnCrawler)
        {
            EXPECT_NEAR(R.X, C.X, 1.0);
            EXPECT_NEAR(R.Z, C.Z + DeckZ, 1.0);
        }
        else
        {
            // Only X and Y are compared here; the height on the pad is checked after the loop,
            // when the crawler is home again.
            EXPECT_NEAR(R.X, RocketPad.X, 1.0);
            EXPECT_NEAR(R.Y, RocketPad.Y, 1.0);
        }
    }
    // Settled back on the pad at its placed height.
    EXPECT_NEAR(Rocket->GetActorLocation().Z, RocketPad.Z, 1.0);
    EXPECT_NEAR(Crawler->GetActorLocation().Z, CrawlerPark.Z, 1.0);
}

TEST_F(SpaceportLaunchTest, ConsoleLaunchesOnceAndReportsStatus)
{
    OpenSpaceport(false);
    // Day 2 is not a launch day, so only the console command can start this lift-off.
    SetClock(2, 10.f);
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Spaceport.Launch"), Play.World());
    ASSERT_TRUE(Launch->IsLaunchRunning());
    Play.StepSeconds(3.0);
    // No step runs between this reading and the next one, so a restart would show as a drop back
    // towards 0.
    const float Elapsed = Launch->LaunchElapsed;
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Spaceport.Launch"), Play.World());
    EXPECT_FLOAT_EQ(Launch->LaunchElapsed, Elapsed); // a running launch is not restarted

    FLogCapture Log;
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Spaceport.Status"), Play.World());
    // Hours 34 are 1 x 24 + 10. The last launch stays at -1 because a launch from the console is
    // not booked as a scheduled one, and after 3 s of ignition the rocket is still at its pad
    // position.
    EXPECT_TRUE(Log.Contains(TEXT("Spaceport launch: project None online, hours 34.00 (day 2), last launch -1.00, "
                                  "every 3 days at 13.0 h, lift-off in progress, rocket X=20000.000 Y=0.000 "
                                  "Z=600.000")));

    ASSERT_TRUE(Play.StepUntil([&] { return !Launch->IsLaunchRunning(); }, 60 * 60));
    // Empties the capture so that the earlier status line cannot satisfy the next check.
    Log.Clear();
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Spaceport.Status"), Play.World());
    EXPECT_TRUE(Log.Contains(TEXT("lift-off No, rocket ")));
}
} // namespace

// In the town the game mode spawns the clock after the placed spaceport began play: the spaceport takes
// the clock up when it appears, and the jump from its fallback hours launches nothing.
TEST(SpaceportLaunchClock, TakesUpAClockSpawnedAfterItBeganPlay)
{
    FPlayTest Play;
    ASpaceportLaunch* Launch = nullptr;
    AStaticMeshActor* Rocket = nullptr;
    UStaticMesh* Cube = Cast<UStaticMesh>(StaticLoadObject(UStaticMesh::StaticClass(), nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    Play.OpenBuiltLevel([&](UWorld& World) {
        Rocket = World.SpawnActor<AStaticMeshActor>(FVector(0, 0, 0), FRotator(0, 0, 0));
        Rocket->GetStaticMeshComponent()->SetStaticMesh(Cube);
        AStaticMeshActor* Crawler = World.SpawnActor<AStaticMeshActor>(FVector(5000, 0, 0), FRotator(0, 0, 0));
        Crawler->GetStaticMeshComponent()->SetStaticMesh(Cube);
        Launch = World.SpawnActor<ASpaceportLaunch>();
        Launch->RocketActor = Rocket;
        Launch->CrawlerActor = Crawler;
        Launch->ProjectId = NAME_None;
        // A launch every day makes day 1 a launch day, so the jump from the fallback 6:00 to 14:00
        // passes a real launch time at 13:00.
        Launch->LaunchEveryDays = 1;
    });
    ASSERT_NE(Launch, nullptr);
    Play.Step(2);
    EXPECT_NEAR(Launch->GetHours(), 6.0, 0.01) << "the fallback clock before there is a clock";

    // Day 1 at 14:00, past the day's launch hour: no launch is owed for the hours skipped.
    ADayNightCycleManager* Clock = Play.Spawn<ADayNightCycleManager>();
    Clock->DayLengthRealSecondsOverride = 1.0e9f;
    Clock->TimeOfDay = 14.f;
    Play.Step(2);
    // The spaceport now reports the new clock's hours, so the missing launch below is not due to
    // the clock having gone unseen.
    EXPECT_NEAR(Launch->GetHours(), Clock->GetTotalGameHours(), 1e-3);
    EXPECT_FALSE(Launch->IsLaunchRunning());

    // Clock changes reach it.
    Clock->TimeOfDay = 20.f;
    Play.Step(1);
    EXPECT_NEAR(Launch->GetHours(), 20.0, 0.01);
}
