// Street props the van knocks flying: the speed threshold, the push, the cool-down between knocks, the
// reset once the player is away, wheelie bins shoved at speed; and the town's own cones and hedges.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Render/HierarchicalInstancedStaticMeshComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Audio/SoundBase.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Collection/WasteBin.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/Hedge.h"
#include "Kelpmoor/World/KnockableProp.h"
#include "Support/PlayTest.h"

namespace {
// Each test starts on flat ground with a possessed van, then calls HandleVanHit, KnockOver or
// TryReset itself instead of driving into the prop, so the speed and hit point are exact. Lengths
// are in cm and speeds in cm/s: km/h divided by 0.036, so 8 km/h is about 222.
class KnockablePropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld& World) {
            // The engine cube is 100 cm a side, so this makes a slab 200 m square with its top at
            // z = 0.
            AStaticMeshActor* Ground = World.SpawnActor<AStaticMeshActor>(FVector(0, 0, -50), FRotator(0, 0, 0));
            Ground->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
            Ground->SetActorScale3D(FVector(200, 200, 1));
        });
        Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 100));
        ASSERT_TRUE(Van && Van->VanMovement);
        // The reset depends on how far away the player is, so the van has to be the player's pawn
        // and not just an actor in the level.
        Play.PlayerController()->Possess(Van);
        Play.Step();
    }

    AKnockableProp* Prop(EKnockablePropKind Kind = EKnockablePropKind::TrafficCone, const FVector& At = FVector(500, 0, 64))
    {
        // Spawned deferred because mass, chips and sound follow from Kind, which has to be set
        // before FinishSpawning completes the actor.
        AKnockableProp* P = Play.World()->SpawnActorDeferred<AKnockableProp>(AKnockableProp::StaticClass(), FTransform(At));
        P->Kind = Kind;
        P->FinishSpawning(FTransform(At));
        return P;
    }

    // The van's hit on the prop at a speed along +X.
    bool Hit(AActor* Other, double SpeedCmS, UPrimitiveComponent* Component = nullptr)
    {
        // Written straight to the movement component and used before another frame runs, so
        // neither drag nor driving can alter the speed under test.
        Van->VanMovement->Velocity = FVector(SpeedCmS, 0, 0);
        // True means the hit was dealt with, not that the prop moved: the tests get true below the
        // threshold as well, so they also check the prop's state or velocity.
        return AKnockableProp::HandleVanHit(Van, Other, Component, Other->GetActorLocation());
    }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
};

TEST_F(KnockablePropTest, SevenKmhLeavesAConeStandingEightKnocksIt)
{
    // 7 km/h is 194.4 cm/s and 8 km/h is 222.2. One cone takes both hits in the same frame, which
    // also shows that a hit too slow to knock it starts no cool-down.
    AKnockableProp* Cone = Prop();
    EXPECT_TRUE(Hit(Cone, 7.0 / 0.036));
    EXPECT_FALSE(Cone->bKnockedOver);
    EXPECT_TRUE(Hit(Cone, 8.0 / 0.036));
    EXPECT_TRUE(Cone->bKnockedOver);
}

TEST_F(KnockablePropTest, PushIsCappedAtSpeedAndScalesBelowIt)
{
    struct FCase
    {
        double Speed, Forward, Up;
    };
    // At 1000 cm/s the push is 1.15 times the speed forwards and 0.35 times upwards. The same
    // ratios at 3000 would give 3450 and 1050, so 2600 and 650 are the caps.
    for (const FCase& Case : {FCase{3000.0, 2600.0, 650.0}, FCase{1000.0, 1150.0, 350.0}})
    {
        AKnockableProp* Cone = Prop(EKnockablePropKind::TrafficCone, FVector(500, Case.Speed, 64));
        ASSERT_TRUE(Hit(Cone, Case.Speed));
        const FVector V = Cone->Body->GetPhysicsLinearVelocity();
        EXPECT_NEAR(V.X, Case.Forward, 120.0 + 1.0) << Case.Speed;
        EXPECT_NEAR(V.Y, 0.0, 120.0 + 1.0) << Case.Speed;
        // A horizontal kick of length 120 is added in a direction the test can't know. X and Y may
        // each be off by up to 120, but what remains after taking away the forward push must be
        // 120 long.
        EXPECT_NEAR(FVector(V.X - Case.Forward, V.Y, 0.0).Size(), 120.0, 1.0) << Case.Speed;
        EXPECT_NEAR(V.Z, Case.Up, 1.0) << Case.Speed;
    }
}

TEST_F(KnockablePropTest, SecondKnockWithinSixTenthsOfASecondIsIgnored)
{
    AKnockableProp* Cone = Prop();
    Cone->KnockOver(FVector(1000, 0, 0), Cone->GetActorLocation());
    const double First = Cone->LastKnockTime;
    Play.Step(30); // 0.5 s
    // Stopped by hand, so that speed left from the first knock can't be taken for a second push.
    Cone->Body->SetPhysicsLinearVelocity(FVector(0, 0, 0));
    Cone->KnockOver(FVector(1000, 0, 0), Cone->GetActorLocation());
    EXPECT_EQ(Cone->LastKnockTime, First);
    EXPECT_LT(Cone->Body->GetPhysicsLinearVelocity().Size(), 1.0);
    // 37 frames since the first knock make about 0.617 s, one frame more than the 0.6 s limit.
    Play.Step(7); // 0.6 s and a little after the first
    Cone->KnockOver(FVector(1000, 0, 0), Cone->GetActorLocation());
    EXPECT_GT(Cone->LastKnockTime, First);
    EXPECT_GT(Cone->Body->GetPhysicsLinearVelocity().Size(), 1000.0);
}

TEST_F(KnockablePropTest, ResetWaitsForThePlayerToBeThirtyMetresAway)
{
    const FVector Home(500, 0, 64);
    AKnockableProp* Cone = Prop(EKnockablePropKind::TrafficCone, Home);
    Cone->bKnockedOver = true;
    // 1 cm short of the limit. The cone was marked as knocked by hand, without KnockOver, so the 5
    // s timer found below is TryReset arranging its own next try.
    Van->SetActorLocation(Home + FVector(2999, 0, 0), false, nullptr, ETeleportType::ResetPhysics);
    Cone->TryReset();
    EXPECT_TRUE(Cone->bKnockedOver);
    ASSERT_TRUE(Play.World()->GetTimerManager().IsTimerActive(Cone->ResetTimer));
    EXPECT_NEAR(Play.World()->GetTimerManager().GetTimerRemaining(Cone->ResetTimer), 5.f, 0.01f);
    Van->SetActorLocation(Home + FVector(3000, 0, 0), false, nullptr, ETeleportType::ResetPhysics);
    // Moved 500 cm off so that the return home shows, and away from the van, which is then 3000 cm
    // from the cone's home and about 3413 from the cone itself.
    Cone->SetActorLocation(Home + FVector(-400, 300, 0));
    Cone->TryReset();
    EXPECT_FALSE(Cone->bKnockedOver);
    EXPECT_TRUE(Cone->GetActorLocation().Equals(Home, 0.5));
}

TEST_F(KnockablePropTest, NoResetTimeLeavesThePropWhereItFell)
{
    AKnockableProp* Cone = Prop();
    // Zero switches the reset off, so KnockOver starts no timer.
    Cone->ResetAfterSeconds = 0.f;
    Cone->KnockOver(FVector(1000, 0, 0), Cone->GetActorLocation());
    EXPECT_FALSE(Play.World()->GetTimerManager().IsTimerActive(Cone->ResetTimer));
    Play.StepSeconds(100.0);
    EXPECT_TRUE(Cone->bKnockedOver);
}

TEST_F(KnockablePropTest, MassesSoundsAndChipsByKind)
{
    AKnockableProp* Fence = Prop(EKnockablePropKind::GardenFence, FVector(500, 0, 46));
    EXPECT_NEAR(Fence->Body->GetMass(), 14.f, 0.01f);
    Fence->KnockOver(FVector(1000, 0, 0), Fence->GetActorLocation());
    ASSERT_TRUE(Fence->DebrisParticles.IsValid());
    // Counted in the same frame as the knock, before any chip's life can run out.
    EXPECT_EQ(Fence->DebrisParticles->GetLiveCount(), 10);
    AKnockableProp* Cone = Prop(EKnockablePropKind::TrafficCone, FVector(500, 500, 64));
    EXPECT_NEAR(Cone->Body->GetMass(), 4.f, 0.01f);
    Cone->KnockOver(FVector(1000, 0, 0), Cone->GetActorLocation());
    EXPECT_EQ(Cone->DebrisParticles->GetLiveCount(), 5);
    ASSERT_NE(Cone->HitSound, nullptr);
    EXPECT_TRUE(Cone->HitSound->GetPathName().Contains(TEXT("Prop_ConeHit")));
    EXPECT_TRUE(Fence->HitSound->GetPathName().Contains(TEXT("Prop_FenceHit")));

    // A prop with its own mesh: its mass setting and the fence sound, whatever its kind.
    const FVector At(500, -500, 100);
    AKnockableProp* Meshed = Play.World()->SpawnActorDeferred<AKnockableProp>(AKnockableProp::StaticClass(), FTransform(At));
    // Set before FinishSpawning, for the same reason as Kind in Prop(). With a mesh of its own the
    // prop takes its mass from PropMassKg and builds no placeholder parts.
    Meshed->PropMesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cylinder.Cylinder"));
    Meshed->PropMassKg = 40.f;
    Meshed->FinishSpawning(FTransform(At));
    EXPECT_NEAR(Meshed->Body->GetMass(), 40.f, 0.01f);
    EXPECT_TRUE(Meshed->PlaceholderParts.IsEmpty());
    ASSERT_NE(Meshed->HitSound, nullptr);
    EXPECT_TRUE(Meshed->HitSound->GetPathName().Contains(TEXT("Prop_FenceHit")));
}

TEST_F(KnockablePropTest, WheelieBinsAreShovedAtFifteenOnceInTheirCoolDown)
{
    AWasteBin* Bin = Play.Spawn<AWasteBin>(FVector(600, 0, 55));
    ASSERT_TRUE(Bin && Bin->Mesh);
    // Gives the bin time to settle; zeroing its velocity afterwards leaves only the hit's effect
    // to be measured.
    Play.StepSeconds(2.0);
    UPrimitiveComponent* Body = Bin->Mesh;
    ASSERT_TRUE(Body->IsSimulatingPhysics());
    Body->SetPhysicsLinearVelocity(FVector(0, 0, 0));
    EXPECT_TRUE(Hit(Bin, 14.0 / 0.036, Body));
    EXPECT_LT(Body->GetPhysicsLinearVelocity().Size(), 1.0);
    // 14 km/h is 388.9 cm/s and 15 km/h is 416.7. The slower hit came in this same frame, so it
    // can't have started the cool-down.
    EXPECT_TRUE(Hit(Bin, 15.0 / 0.036, Body));
    EXPECT_GT(Body->GetPhysicsLinearVelocity().X, 300.0);
    Play.Step(60);
    Body->SetPhysicsLinearVelocity(FVector(0, 0, 0));
    EXPECT_TRUE(Hit(Bin, 15.0 / 0.036, Body));
    EXPECT_LT(Body->GetPhysicsLinearVelocity().Size(), 1.0) << "twice within 1.8 s";

    AWasteBin* Still = Play.Spawn<AWasteBin>(FVector(600, 600, 55));
    Play.Step();
    // With its physics off the bin can't be pushed: the hit still counts as dealt with, and the
    // bin must stay where it stands.
    Still->Mesh->SetSimulatePhysics(false);
    const FVector Before = Still->GetActorLocation();
    EXPECT_TRUE(Hit(Still, 15.0 / 0.036, Still->Mesh));
    Play.Step(10);
    EXPECT_TRUE(Still->GetActorLocation().Equals(Before, 0.5));
}

// The town's own street dressing with the player's van.
TEST(KnockablePropTown, TheTownsConesKnockAndStandAgainAndItsHedgesGrow)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(10);
    auto* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_TRUE(Van && Van->VanMovement);
    AKnockableProp* Cones[2] = {nullptr, nullptr};
    int32 Hedges = 0;
    // Cones are picked by actor name. Cast gives null for another class, so the ASSERT after the
    // loop stops the test before a missing or replaced cone is used.
    for (TActorIterator<AActor> It(Play.World()); It; ++It)
    {
        if (It->GetName() == TEXT("Prop_LT_Cone_1")) Cones[0] = Cast<AKnockableProp>(*It);
        if (It->GetName() == TEXT("Prop_LT_Cone_2")) Cones[1] = Cast<AKnockableProp>(*It);
        if (const AHedge* Hedge = Cast<AHedge>(*It))
        {
            ++Hedges;
            EXPECT_GT(Hedge->Shrubs->GetInstanceCount(), 0) << *Hedge->GetName();
        }
    }
    // A lower bound, so that planting more hedges in the town doesn't fail the test.
    EXPECT_GE(Hedges, 10);
    ASSERT_TRUE(Cones[0] && Cones[1]);

    // At 108 km/h: capped forward, 120 sideways at most, capped upwards.
    Van->VanMovement->Velocity = FVector(3000, 0, 0);
    EXPECT_TRUE(AKnockableProp::HandleVanHit(Van, Cones[0], Cones[0]->Body, Cones[0]->GetActorLocation()));
    const FVector V = Cones[0]->Body->GetPhysicsLinearVelocity();
    EXPECT_TRUE(Cones[0]->bKnockedOver);
    EXPECT_NEAR(V.X, 2600.0, 121.0);
    EXPECT_NEAR(V.Y, 0.0, 121.0);
    EXPECT_NEAR(V.Z, 650.0, 1.0);

    // A touch at 7 km/h leaves the next one standing.
    Van->VanMovement->Velocity = FVector(7.0 / 0.036, 0, 0);
    EXPECT_TRUE(AKnockableProp::HandleVanHit(Van, Cones[1], Cones[1]->Body, Cones[1]->GetActorLocation()));
    EXPECT_FALSE(Cones[1]->bKnockedOver);

    // Knocked 60 m from the van, it is home again after 90 s.
    const FVector Home = Cones[1]->HomeTransform.GetLocation();
    // Twice the 30 m that the reset asks for, so the first try can succeed instead of being put
    // off by 5 s.
    ASSERT_GT(FVector::Dist(Van->GetActorLocation(), Home), 6000.0);
    Cones[1]->KnockOver(FVector(2000, 0, 0), Home);
    Play.StepSeconds(1.0);
    EXPECT_FALSE(Cones[1]->GetActorLocation().Equals(Home, 50.0));
    // 90.5 s in all since the knock: past the reset time, but too early for a second try at 95 s
    // to hide a failed first one.
    Play.StepSeconds(89.5);
    EXPECT_FALSE(Cones[1]->bKnockedOver);
    EXPECT_TRUE(Cones[1]->GetActorLocation().Equals(Home, 5.0));
}
} // namespace
