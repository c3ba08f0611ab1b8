// Rail freight: the Ruvozez train's consist, braking, line check, loads and departures, and the Vivara Raverari
// terminal's track, timetable, bookings and gantry.
#include <gtest/gtest.h>

#include "Engine/Core/Logging.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/SplineComponent.h"
#include "Engine/Render/SplineMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Jobs/HaulageDestination.h"
#include "Kelpmoor/Sites/RailFreightTerminal.h"
#include "Kelpmoor/Sites/RailFreightTrain.h"
#include "Kelpmoor/Sites/WasteDropOffPointBase.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// Takes a freight terminal and its train through simulated visits and checks the train's state,
// its distances along the track, the cargo counts and the log. Open comes first in each test and
// fills Terminal, Train and Van, which the test bodies then use directly. After that a test calls
// the train, sends it off or lets the timetable run, and RunUntil steps the world until the wanted
// state is reached. Track distances are in centimetres, and a simulated second is 60 steps.
class RailFreightTest : public ::testing::Test
{
protected:
    void Open(bool bStanding = true, TFunction<void(ARailFreightTerminal&)> Setup = nullptr)
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([this, bStanding, Setup](UWorld& World) {
            // Spawning is deferred so that bTrainStandingAtStart and whatever Setup changes are in
            // place before FinishSpawning completes the terminal.
            Terminal = World.SpawnActorDeferred<ARailFreightTerminal>(ARailFreightTerminal::StaticClass(), FTransform::Identity);
            Terminal->bTrainStandingAtStart = bStanding;
            if (Setup) Setup(*Terminal);
            Terminal->FinishSpawning(FTransform::Identity);
        });
        // The terminal provides the train, so the pointer can be fetched only once the terminal
        // has finished spawning.
        Train = Terminal->GetTrain();
        // The player's van parked beside the platform, in range of the messages.
        Van = Play.Spawn<ASorvoVanPawn>(FVector(0.0, 6000.0, 60.0));
        // With physics off the van stays exactly where a test puts it, including on the track,
        // where it must neither drop nor roll away.
        Van->VanMesh->SetSimulatePhysics(false);
        Play.PlayerController()->Possess(Van);
        Play.Step(1);
    }

    // Steps until the train is in that state, at most the given seconds.
    bool RunUntil(ERailTrainState State, double Seconds)
    {
        // Turns seconds into frames at 60 a second: 300.0 allows 18000 steps. The result tells
        // whether the state came in time, so callers wrap it in ASSERT_TRUE.
        return Play.StepUntil([&] { return Train->GetState() == State; }, int32(Seconds * 60.0));
    }

    FPlayTest Play;
    ARailFreightTerminal* Terminal = nullptr;
    ARailFreightTrain* Train = nullptr;
    ASorvoVanPawn* Van = nullptr;
};

TEST_F(RailFreightTest, DefaultConsistHasSixSlotsAndShowsItsLoads)
{
    Open();
    ASSERT_NE(Train, nullptr);
    // An assertion rather than an expectation, because the lines below index the vehicles up to 6.
    ASSERT_EQ(Train->Vehicles.Num(), 7);
    EXPECT_TRUE(Train->Vehicles[0].bIsLoco && !Train->Vehicles[0].bReversed);
    EXPECT_TRUE(Train->Vehicles[6].bIsLoco && Train->Vehicles[6].bReversed);
    EXPECT_EQ(Train->Vehicles[1].WagonType, ERailWagonType::BoxWagon);
    EXPECT_EQ(Train->Vehicles[3].WagonType, ERailWagonType::ContainerFlat);
    EXPECT_EQ(Train->GetContainerSlotCount(), 6);
    EXPECT_FLOAT_EQ(Train->Vehicles[0].Length, 2208.f);

    UStaticMeshComponent* Heap = Train->Vehicles[1].Load;
    ASSERT_NE(Heap, nullptr);
    const double Base = Train->Vehicles[1].LoadBaseScaleZ;
    // The three points lie on one line, base scale times (0.08 + 1.87 * Fill): 0.03 gives 0.08 +
    // 0.0561 = 0.1361, and a full load gives 1.95. The heap is scaled even while it is hidden, and
    // it comes into view above 0.02 and no later than 0.03.
    for (const auto& [Fill, bShown, Scale] : {std::tuple{0.02f, false, 0.1174}, std::tuple{0.03f, true, 0.1361},
                                             std::tuple{1.f, true, 1.95}})
    {
        Train->SetLoadDisplay(Fill, 2);
        EXPECT_EQ(!Heap->bHiddenInGame, bShown) << Fill;
        EXPECT_NEAR(Heap->GetRelativeScale3D().Z, Base * Scale, 1e-3) << Fill;
    }
    // The first two slots carry loaded containers, the rest sealed ones.
    EXPECT_EQ(Train->Vehicles[3].Slots[1]->GetStaticMesh(), Train->HookContainerMesh.LoadSynchronous());
    // Slots are counted through the train. With two loaded, the second slot of vehicle 3 is the
    // last loaded one and the first slot of vehicle 4 the first sealed one, so the two checks sit
    // on either side of the boundary.
    EXPECT_EQ(Train->Vehicles[4].Slots[0]->GetStaticMesh(), Train->SealedContainerMesh.LoadSynchronous());
}

TEST_F(RailFreightTest, ArrivingTrainBrakesSome88MetresOutAndCreepsIn)
{
    Open(false);
    Terminal->CallTrainNow();
    ASSERT_TRUE(RunUntil(ERailTrainState::Arriving, 1.0));
    const float Stop = Terminal->GetStopDistance();
    // A negative BrakeAt means that braking has not been seen yet; the huge Slowest gives way to
    // the first measured speed.
    float BrakeAt = -1.f, Slowest = 1e9f;
    bool bArrived = false;
    Train->OnArrived.AddLambda([&](ARailFreightTrain*) { bArrived = true; });
    while (!bArrived && Play.FramesStepped() < 60 * 300)
    {
        Play.Step(1);
        // Leaves the loop before the speed is recorded. Once the train has stopped, its zero speed
        // would otherwise become Slowest and fail the creep check.
        if (Train->GetState() != ERailTrainState::Arriving) break;
        // 27.777779 turns km/h into cm/s, so the train runs at about 1389 cm/s until it brakes.
        // The margin of 1 cm/s keeps rounding from passing for braking, and the test for a
        // negative BrakeAt keeps the first distance found.
        if (BrakeAt < 0.f && Train->GetSpeedCmS() < 50.f * 27.777779f - 1.f) BrakeAt = Stop - Train->GetFrontDistance();
        Slowest = FMath::Min(Slowest, Train->GetSpeedCmS());
    }
    EXPECT_TRUE(bArrived);
    EXPECT_NEAR(BrakeAt, 8768.f, 150.f);
    // While it is arriving the train never falls below 5 km/h, about 139 cm/s; it creeps at that
    // speed up to the stop.
    EXPECT_GE(Slowest, 5.f * 27.777779f - 0.01f);
    // Compared exactly: the front has to end on the stop distance itself, not merely near it.
    EXPECT_EQ(Train->GetFrontDistance(), Stop);
}

TEST_F(RailFreightTest, VanOnTheLineStopsTheTrainWithOneHornAndALightPropDoesNot)
{
    Open(false);
    // A light loose prop on the line is pushed aside, not stopped for.
    AStaticMeshActor* Prop = Play.Spawn<AStaticMeshActor>(FVector(45000.0, 0.0, 100.0));
    Prop->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    Prop->GetStaticMeshComponent()->SetCollisionProfileName(FName(TEXT("PhysicsActor")));
    Prop->GetStaticMeshComponent()->SetSimulatePhysics(true);
    // Without gravity the cube stays at its height over the track until the train reaches it.
    Prop->GetStaticMeshComponent()->SetEnableGravity(false);
    Prop->GetStaticMeshComponent()->SetMassOverrideInKg(NAME_None, 100.f);
    // Distance along the line runs against X here: the prop at X 45000 is at distance 15000 and
    // the van at X 30000 is at distance 30000. The train therefore meets the prop first.
    Van->SetActorLocation(FVector(30000.0, 0.0, 60.0));
    Terminal->CallTrainNow();
    ASSERT_TRUE(RunUntil(ERailTrainState::Arriving, 1.0));
    Play.StepUntil([&] { return Train->IsLineBlocked(); }, 60 * 60);
    ASSERT_TRUE(Train->IsLineBlocked());
    // The block has to be noticed at least 2500 cm short of the van, so before 27500. The lower
    // bound below shows that the train had already gone past the prop.
    EXPECT_LT(Train->GetFrontDistance(), 30000.f - 2500.f) << "blocked by the van, not the prop at 15000";
    EXPECT_GT(Train->GetFrontDistance(), 15000.f);
    // It edges up to the van and then stands: one horn while it stands, the warning at most every 8 s.
    Play.StepUntil([&] { return Train->IsLineBlocked() && Train->GetSpeedCmS() == 0.f && 30000.f - Train->GetFrontDistance() < 2700.f; },
                   60 * 120);
    Play.StepSeconds(3.0);
    ASSERT_EQ(Train->GetSpeedCmS(), 0.f);
    // Counted after three seconds of standing, so a horn given on stopping is already included and
    // the 20 seconds that follow must add none.
    const int32 Horns = Train->GetHornCount();
    EXPECT_GE(Horns, 1);
    TArray<double> Warnings;
    for (int32 i = 0; i < 60 * 20; ++i)
    {
        Play.Step(1);
        // The warning time is a static of the train class. A new entry is added whenever it
        // changes, and the first entry is simply the value found when watching began.
        if (Warnings.Num() == 0 || Warnings.Last() != ARailFreightTrain::LastLineWarningTime)
            Warnings.Add(ARailFreightTrain::LastLineWarningTime);
    }
    EXPECT_EQ(Train->GetHornCount(), Horns);
    // Twenty seconds with a little over 8 s between warnings leave room for two new ones besides
    // the starting value.
    ASSERT_GE(Warnings.Num(), 3);
    // Starts at 2 because entry 0 may be an old time; the gap from it to the first new warning is
    // not judged.
    for (int32 i = 2; i < Warnings.Num(); ++i) EXPECT_GT(Warnings[i] - Warnings[i - 1], 8.0);

    // 2.5 s after the van has gone the train moves on, with a burst of smoke.
    Van->SetActorLocation(FVector(30000.0, 8000.0, 60.0));
    // 2.3 s is just short of the 2.5 s wait, and the further 0.4 s makes 2.7 s, so the two checks
    // enclose the moment of release.
    Play.StepSeconds(2.3);
    EXPECT_TRUE(Train->IsLineBlocked());
    Play.StepSeconds(0.4);
    EXPECT_FALSE(Train->IsLineBlocked());
    EXPECT_GT(Train->GetBoostSeconds(), 0.f);
}

TEST_F(RailFreightTest, LeavesBackwardsWithABufferStopAndOnwardsWithout)
{
    for (bool bBuffer : {true, false})
    {
        // The second pass opens a new level and replaces Terminal, Train and Van, so the listener
        // below has to be added to the new train.
        Open(true, [bBuffer](ARailFreightTerminal& T) { T.bBufferStopAtEnd = bBuffer; });
        bool bGone = false;
        Train->OnGone.AddLambda([&](ARailFreightTrain*) { bGone = true; });
        Terminal->DepartNow();
        Play.Step(2);
        ASSERT_EQ(Train->GetState(), ERailTrainState::Departing);
        EXPECT_EQ(Train->GetDirection(), bBuffer ? -1 : 1);
        float Last = Train->GetFrontDistance();
        Play.StepUntil([&] {
            // Last is no longer updated once the train has gone, so it keeps the front's final
            // position on the line and not whatever the train reports afterwards.
            if (!bGone) Last = Train->GetFrontDistance();
            return bGone;
        }, 60 * 400);
        ASSERT_TRUE(bGone);
        const float Length = Terminal->TrackSpline->GetSplineLength();
        if (bBuffer)
        {
            // Going backwards the train leaves over the start of the track, so the front's
            // distance turns negative: it must end more than 19 m before the start.
            EXPECT_LT(Last, -1900.f);
        }
        else
        {
            // Going onwards it is the tail that has to clear the end, so the train's length is
            // taken off the front's distance first.
            EXPECT_GT(Last - Train->GetTotalLength(), Length + 1900.f);
        }
        EXPECT_EQ(Train->GetState(), ERailTrainState::Away);
        EXPECT_TRUE(Train->IsHidden());
    }
}

TEST_F(RailFreightTest, TimetableStandsLeavesAndCallsTheNextTrain)
{
    Open();
    FLogCapture Log;
    ASSERT_EQ(Train->GetState(), ERailTrainState::Standing);
    // Loading lasts 240 s: the train still stands at 239 s and has left by 240.5 s.
    Play.StepSeconds(239.0);
    EXPECT_EQ(Train->GetState(), ERailTrainState::Standing);
    Play.StepSeconds(1.5);
    EXPECT_EQ(Train->GetState(), ERailTrainState::Departing);
    EXPECT_TRUE(Log.Contains(TEXT("The Ruvozez freight has left Vivara Raverari empty.")));
    ASSERT_TRUE(RunUntil(ERailTrainState::Away, 300.0));
    // The same method for the 150 s between trains: still away after 149 s, running in by 150.5 s,
    // with no call from the test.
    Play.StepSeconds(149.0);
    EXPECT_EQ(Train->GetState(), ERailTrainState::Away);
    Play.StepSeconds(1.5);
    EXPECT_EQ(Train->GetState(), ERailTrainState::Arriving);
    EXPECT_TRUE(Log.Contains(TEXT("The Ruvozez freight is running in to Vivara Raverari.")));
    ASSERT_TRUE(RunUntil(ERailTrainState::Standing, 300.0));
    EXPECT_TRUE(Log.Contains(TEXT("The Ruvozez freight is in at Vivara Raverari -- loading for 4 minutes.")));
}

TEST_F(RailFreightTest, ADeliveryHoldsTheTrainAndAFullTrainLeavesAfterAMinute)
{
    Open();
    AWasteDropOffPointBase* Hall = Terminal->GetBulkDropOff();
    ASSERT_NE(Hall, nullptr);
    EXPECT_EQ(Hall->DropOffName, TEXT("Vivara Raverari Tipping Hall"));
    // The delivery comes 10 s before the normal departure at 240 s and holds the train for 15 s
    // from then, to about 245 s. It still stands at 244.5 s and has gone by 245.5 s.
    Play.StepSeconds(230.0);
    Hall->ReceiveDelivery(EWasteType::MixedWaste, 40.f, 0.f); // 0.04 t
    Play.StepSeconds(14.5);
    EXPECT_EQ(Train->GetState(), ERailTrainState::Standing);
    FLogCapture Log;
    Play.StepSeconds(1.0);
    EXPECT_EQ(Train->GetState(), ERailTrainState::Departing);
    // A load as small as 0.04 t is still reported as empty, although the hall is cleared all the
    // same.
    EXPECT_TRUE(Log.Contains(TEXT("The Ruvozez freight has left Vivara Raverari empty.")));
    ASSERT_TRUE(RunUntil(ERailTrainState::Away, 300.0));
    EXPECT_EQ(Hall->CurrentStoredWeight, 0.f);

    // A full hall and six containers: the train leaves after a minute, once the gantry is done.
    Terminal->CallTrainNow();
    ASSERT_TRUE(RunUntil(ERailTrainState::Standing, 300.0));
    Hall->ReceiveDelivery(EWasteType::MixedWaste, 80000.f, 0.f);
    // The container haulage raises the transfer's delivery event for each container handed over.
    AHaulageDestination* Transfer = Terminal->GetContainerDropOff();
    ASSERT_NE(Transfer, nullptr);
    EXPECT_EQ(Transfer->DestinationName.ToString(), TEXT("Vivara Raverari Container Transfer"));
    for (int32 i = 0; i < 7; ++i) Transfer->OnContainerDelivered.Broadcast(Transfer, 5000.f);
    Log.Clear();
    // The limit of 200 s is below the normal loading time of 240 s, so reaching Departing within
    // it already shows an early departure.
    ASSERT_TRUE(RunUntil(ERailTrainState::Departing, 200.0));
    EXPECT_EQ(Terminal->LoadedContainers, 6);
    EXPECT_EQ(Terminal->BookedContainers, 1) << "the seventh waits for the next train";
    EXPECT_TRUE(Log.Contains(TEXT("The Ruvozez freight has left Vivara Raverari with 115.0 t of waste."))) << Log.GetFormattedLines().Num();
    EXPECT_FALSE(Log.Contains(TEXT("Container booked onto the next Ruvozez freight.")));
    // The train stood for more than the minute, and not for the whole loading time.
    EXPECT_GE(Terminal->StandingSeconds, 60.f);
    EXPECT_LT(Terminal->StandingSeconds, 240.f);
}

TEST_F(RailFreightTest, AContainerBookedWhileAwayIsAnnounced)
{
    Open(false);
    FLogCapture Log;
    Terminal->GetContainerDropOff()->OnContainerDelivered.Broadcast(Terminal->GetContainerDropOff(), 3000.f);
    EXPECT_TRUE(Log.Contains(TEXT("Container booked onto the next Ruvozez freight.")));
    EXPECT_EQ(Terminal->BookedContainers, 1);
    // A container adds to the bookings alone: its 3000 kg do not appear in the hall's weight.
    EXPECT_EQ(Terminal->GetStatusLine(), TEXT("Rail: Vivara Raverari train Away, hall 0 kg, booked 1, loaded 0, departures 0"));
}

TEST_F(RailFreightTest, OverlappingCrossingsAreSkipped)
{
    // The crossings at 10000 and 12000 are 20 m apart and overlap, so one of them is left out; the
    // one at 30000 stands clear. Three are asked for and two are built.
    Open(true, [](ARailFreightTerminal& T) { T.LevelCrossingDistances = {10000.f, 12000.f, 30000.f}; });
    int32 Crossings = 0;
    UStaticMesh* Crossing = Terminal->CrossingMesh.LoadSynchronous();
    // The track pieces share one tag, and a crossing is told apart by its mesh. The cast needs no
    // check because the query asks for spline mesh components.
    for (UActorComponent* Piece : Terminal->GetComponentsByTag(USplineMeshComponent::StaticClass(), FName(TEXT("RailTrack"))))
        Crossings += Cast<USplineMeshComponent>(Piece)->GetStaticMesh() == Crossing ? 1 : 0;
    EXPECT_EQ(Crossings, 2);
}
} // namespace
