// The sphere sensor of every "press F" point: what it tracks, when it tells its subclass, and which
// candidate is the nearest.
#include <gtest/gtest.h>

#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Vehicle/InteractionSensorComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// A target with two boxes, both able to overlap the sensor.
class ASensorTestTarget : public AActor
{
    KP_CLASS(ASensorTestTarget, AActor)

public:
    // First is the root and Second hangs from it, so moving First carries Second along, while
    // Second can be moved alone. The tests use this to take one box out of the sensor and leave
    // the other inside.
    ASensorTestTarget()
    {
        First = CreateDefaultSubobject<UBoxComponent>(FName("First"));
        SetRootComponent(First);
        // The false skips the overlap update, as the actor is still being put together.
        First->SetBoxExtent(FVector(20.0, 20.0, 20.0), false);
        Second = CreateDefaultSubobject<UBoxComponent>(FName("Second"));
        Second->SetupAttachment(First);
        Second->SetBoxExtent(FVector(20.0, 20.0, 20.0), false);
    }
    UBoxComponent* First = nullptr;
    UBoxComponent* Second = nullptr;
};

// Records the calls of the two hooks instead of acting on them, so a test can count notices and
// see which actors were reported as gone.
class USensorTestSensor : public UInteractionSensorComponent
{
    KP_CLASS(USensorTestSensor, UInteractionSensorComponent)

public:
    void OnTrackedActorsChanged() override { ++Changes; }
    void OnTrackedActorRemoved(AActor* Actor) override { Removed.Add(Actor); }
    int32 Changes = 0;
    TArray<AActor*> Removed;
};

// The sensor is the root, so it sits exactly where the holder is spawned.
class ASensorTestHolder : public AActor
{
    KP_CLASS(ASensorTestHolder, AActor)

public:
    ASensorTestHolder()
    {
        Sensor = CreateDefaultSubobject<USensorTestSensor>(FName("Sensor"));
        SetRootComponent(Sensor);
        // Targets placed 100 to 300 from the centre are inside this radius; those moved to 5000 or
        // 6000 are well outside.
        Sensor->SetSphereRadius(500.f, false);
    }
    USensorTestSensor* Sensor = nullptr;
};
} // namespace

KP_IMPLEMENT_CLASS(ASensorTestTarget)
KP_IMPLEMENT_CLASS(USensorTestSensor)
KP_IMPLEMENT_CLASS(ASensorTestHolder)

namespace
{
class InteractionSensorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        // The level is built with nothing in it, so only the targets a test spawns can be tracked.
        Play.OpenBuiltLevel([](UWorld&) {});
    }

    ASensorTestTarget* Target(const FVector& At) { return Play.Spawn<ASensorTestTarget>(At); }

    // A sensor at the origin whose BeginPlay sees what already overlaps it.
    USensorTestSensor* Sensor(UClass* Tracked = ASensorTestTarget::StaticClass())
    {
        // Deferred, so that the class to track can be set before BeginPlay runs.
        ASensorTestHolder* Holder =
            Play.World()->SpawnActorDeferred<ASensorTestHolder>(ASensorTestHolder::StaticClass(), FTransform());
        Holder->Sensor->TrackedActorClass = Tracked;
        // Has to come before FinishSpawning: BeginPlay reads the overlaps that exist at that
        // moment.
        Holder->Sensor->UpdateOverlaps();
        Holder->FinishSpawning(FTransform());
        return Holder->Sensor;
    }

    FPlayTest Play;
};

TEST_F(InteractionSensorTest, BeginPlayTracksWhatIsInsideWithOneNotice)
{
    ASensorTestTarget* A = Target(FVector(100.0, 0.0, 0.0));
    ASensorTestTarget* B = Target(FVector(0.0, 200.0, 0.0));
    ASensorTestTarget* C = Target(FVector(0.0, 0.0, 300.0));
    USensorTestSensor* S = Sensor();
    // The order counts as well as the content: the targets are listed as they were spawned, not by
    // distance.
    EXPECT_EQ(S->TrackedActors, (TArray<TWeakObjectPtr<AActor>>{A, B, C}));
    EXPECT_EQ(S->Changes, 1);

    // Stands in the same spot with the same three targets inside, so only the missing class
    // explains the empty list.
    USensorTestSensor* Blind = Sensor(nullptr);
    EXPECT_TRUE(Blind->TrackedActors.IsEmpty());
    EXPECT_EQ(Blind->Changes, 0);
    // Unset, the class filter keeps tracking nothing as things come and go.
    Target(FVector(50.0, 50.0, 0.0));
    Play.Step(2);
    EXPECT_TRUE(Blind->TrackedActors.IsEmpty());
    EXPECT_EQ(Blind->Changes, 0);
}

TEST_F(InteractionSensorTest, AnActorLeavesWhenItsLastComponentDoes)
{
    // Created before any target, so A is picked up by its begin overlap and not by BeginPlay.
    USensorTestSensor* S = Sensor();
    EXPECT_EQ(S->Changes, 0);
    ASensorTestTarget* A = Target(FVector(100.0, 0.0, 0.0));
    Play.Step(1);
    ASSERT_EQ(S->TrackedActors, (TArray<TWeakObjectPtr<AActor>>{A}));
    EXPECT_EQ(S->Changes, 1);

    // A second begin overlap of a tracked actor changes nothing.
    S->HandleSensorBeginOverlap(S, A, A->Second, 0, false, FHitResult());
    EXPECT_EQ(S->Changes, 1);

    // First is still 100 from the centre, so one box remains inside and the actor stays on the
    // list.
    A->Second->SetWorldLocation(FVector(5000.0, 0.0, 0.0));
    Play.Step(1);
    EXPECT_EQ(S->TrackedActors.Num(), 1);
    EXPECT_EQ(S->Changes, 1);
    A->First->SetWorldLocation(FVector(6000.0, 0.0, 0.0));
    // Second was 4900 away from First, so the move of First carried it to 10900; this puts it at
    // 6000 too. Either way no box is left inside.
    A->Second->SetWorldLocation(FVector(6000.0, 0.0, 0.0));
    Play.Step(1);
    EXPECT_TRUE(S->TrackedActors.IsEmpty());
    EXPECT_EQ(S->Removed, (TArray<AActor*>{A}));
    // One notice for the arrival and one for the departure.
    EXPECT_EQ(S->Changes, 2);
}

TEST_F(InteractionSensorTest, ANullEndOverlapPrunesAndNotifiesOnlyWhenSomethingWasStale)
{
    ASensorTestTarget* A = Target(FVector(100.0, 0.0, 0.0));
    ASensorTestTarget* B = Target(FVector(-100.0, 0.0, 0.0));
    ASensorTestTarget* C = Target(FVector(0.0, 100.0, 0.0));
    USensorTestSensor* S = Sensor();
    ASSERT_EQ(S->TrackedActors.Num(), 3);
    // Nothing on the list is stale yet, so the count stays at the single notice from BeginPlay.
    S->HandleSensorEndOverlap(S, nullptr, nullptr, 0);
    EXPECT_EQ(S->Changes, 1);

    // Two destroyed actors still listed (their own end overlaps did not reach the list).
    A->Destroy();
    B->Destroy();
    // Written back by hand, so that the list surely holds two dead entries and a live one,
    // whatever the destruction itself removed.
    S->TrackedActors = {A, B, C};
    // Read after the destruction, which may have caused notices of its own.
    const int32 Before = S->Changes;
    S->HandleSensorEndOverlap(S, nullptr, nullptr, 0);
    // Two entries are pruned in one go, but only one notice is sent.
    EXPECT_EQ(S->Changes, Before + 1);
    EXPECT_EQ(S->TrackedActors, (TArray<TWeakObjectPtr<AActor>>{C}));
}

TEST_F(InteractionSensorTest, TheNearestLiveCandidateWinsAndTheFirstTrackedWinsATie)
{
    ASensorTestTarget* Left = Target(FVector(-200.0, 0.0, 0.0));
    ASensorTestTarget* Right = Target(FVector(200.0, 0.0, 0.0));
    ASensorTestTarget* Near = Target(FVector(0.0, 100.0, 0.0));
    USensorTestSensor* S = Sensor();
    // The function names the candidates to pass over: true leaves an actor out, so None lets all
    // of them compete.
    auto None = [](const AActor*) { return false; };
    EXPECT_EQ(S->FindNearestCandidate(None), Near);
    // Without Near, Left and Right are both 200 away; Left was tracked first and keeps its place,
    // since an equal distance does not replace it.
    EXPECT_EQ(S->FindNearestCandidate([Near](const AActor* A) { return A == Near; }), Left);

    Near->Destroy();
    Left->Destroy();
    // The dead entries stand ahead of the live one, so the search has to step over them to reach
    // Right.
    S->TrackedActors = {Left, Near, Right};
    EXPECT_EQ(S->FindNearestCandidate(None), Right);
    EXPECT_TRUE(S->HasTrackedActor());
    Right->Destroy();
    S->TrackedActors = {Left, Near, Right};
    EXPECT_EQ(S->FindNearestCandidate(None), nullptr);
    // Three entries are listed but none is alive, so the answer rests on live actors and not on
    // the length of the list.
    EXPECT_FALSE(S->HasTrackedActor());
    // The first call removes the three dead entries and says so; the second finds nothing left to
    // remove.
    EXPECT_TRUE(S->PruneTrackedActors());
    EXPECT_FALSE(S->PruneTrackedActors());
}
} // namespace
