// The reset's spot search on flat, sloping and raised ground, and the trailer hitch's spring, articulation and brake.
#include <gtest/gtest.h>

#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TrailerHitchComponent.h"
#include "Kelpmoor/Vehicle/VehicleRecoveryComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// Places a ground block. The engine cube is 100 cm a side and centred on its origin, so a scale of
// 200, 200, 1 gives a slab 200 m square and 1 m thick, and at Z = -50 its top lies at 0.
AStaticMeshActor* RecoveryTestBlock(UWorld& World, const FVector& At, const FRotator& Rotation, const FVector& Scale)
{
    auto* Block = World.SpawnActor<AStaticMeshActor>(At, Rotation);
    Block->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
    Block->SetActorScale3D(Scale);
    return Block;
}

TEST(VehicleRecovery, AResetOnFlatGroundStandsTheVanUprightAndStartsItsCooldown)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld& World) { RecoveryTestBlock(World, FVector(0, 0, -50), FRotator(0, 0, 0), FVector(200, 200, 1)); });
    // A roll of 180 degrees drops the van on its roof.
    auto* Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 200), FRotator(0, 0, 180));
    ASSERT_TRUE(Van && Van->Recovery);
    Play.StepSeconds(0.5);
    EXPECT_TRUE(Van->Recovery->IsOverturned());
    // Being overturned is reported early, but the reset is only checked as available after the van
    // has lain there a while longer.
    Play.StepSeconds(3.0);
    EXPECT_TRUE(Van->Recovery->IsRecoveryAvailable());
    ASSERT_TRUE(Van->Recovery->TryRecoverVehicle());
    EXPECT_GT(Van->GetVanMesh()->GetUpVector().Z, 0.99);
    EXPECT_FALSE(Van->Recovery->IsRecoveryAvailable());
    // A second attempt straight away is refused by the cooldown, which has only just started and
    // still has nearly 5 s to run.
    EXPECT_FALSE(Van->Recovery->TryRecoverVehicle());
    EXPECT_GT(Van->Recovery->GetResetCooldownRemaining(), 4.9f);
}

TEST(VehicleRecovery, ASlopeTooSteepSendsTheSearchOutToFlatGround)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel(
        [](UWorld& World)
        {
            RecoveryTestBlock(World, FVector(0, 0, -50), FRotator(0, 0, 0), FVector(200, 200, 1));
            // A 30 degree ramp 16 m square over the middle, clear of the floor.
            RecoveryTestBlock(World, FVector(0, 0, 500), FRotator(30, 0, 0), FVector(16, 16, 1));
        });
    auto* Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 1500));
    ASSERT_TRUE(Van && Van->Recovery);
    FTransform Spot;
    // The point itself has to fail first, or the search below would have no reason to move
    // outwards.
    EXPECT_FALSE(Van->Recovery->TraceSpotAt(FVector(0, 0, 560), FVector(1, 0, 0), Spot));
    ASSERT_TRUE(Van->Recovery->FindClearSpotNear(FVector(0, 0, 560), FVector(1, 0, 0), Spot));
    // The ramp reaches 800 x cos 30 = about 693 cm from the middle along X and 800 cm along Y. The
    // up vector then tells floor from ramp, whose own would have a Z of only 0.87.
    EXPECT_GT(FVector::Dist2D(Spot.GetLocation(), FVector(0, 0, 0)), 600.0);
    EXPECT_GT(Spot.GetRotation().GetUpVector().Z, 0.99) << "set down on the flat";
}

TEST(VehicleRecovery, GroundAboveTheStartIsTakenUpToTheRiseItsRadiusAllows)
{
    UseOwnSavedDir();
    struct FCase
    {
        double Radius, TopCm;
        bool bTaken;
    };
    // 150 cm of rise at the start itself, 0.2 cm more for every cm out: 350 cm at 1000 cm.
    const FCase Cases[] = {{0.0, 140.0, true}, {0.0, 160.0, false}, {1000.0, 340.0, true}, {1000.0, 360.0, false}};
    FPlayTest Play;
    Play.OpenBuiltLevel(
        [&](UWorld& World)
        {
            // A block 20 m square and 3 m deep for each case, its top at the case's height; no other ground.
            for (int32 Index = 0; Index < 4; ++Index)
                RecoveryTestBlock(World, FVector(4000.0 * Index, 0, Cases[Index].TopCm - 150.0), FRotator(0, 0, 0), FVector(20, 20, 3));
        });
    // Parked well away from the four blocks, so the van itself can't be in the way of a tested
    // spot.
    auto* Van = Play.Spawn<ASorvoVanPawn>(FVector(-8000, 0, 200));
    ASSERT_TRUE(Van && Van->Recovery);
    for (int32 Index = 0; Index < 4; ++Index)
    {
        const FCase& Case = Cases[Index];
        SCOPED_TRACE(FString::Printf(TEXT("radius %.0f, ground %.0f cm up"), Case.Radius, Case.TopCm).Std());
        FTransform Spot;
        // The radius is passed in apart from the position, so each case can have its own block 40
        // m from the next and still be judged as if 0 or 1000 cm from the start.
        ASSERT_EQ(Van->Recovery->TestSpotFromGround(FVector2D(4000.0 * Index, 0.0), 0.0, Case.Radius, FVector(1, 0, 0), Spot), Case.bTaken);
        // The bottom of the vehicle's box comes to rest its clearance above that ground.
        const double Bottom = Spot.GetLocation().Z + Van->Recovery->ComputeVehicleBox().Box.Min.Z;
        // A refused spot has no resting height worth checking.
        if (Case.bTaken) { EXPECT_NEAR(Bottom, Case.TopCm + Van->Recovery->RecoveryGroundClearance, 1.0); }
    }
}

TEST(TrailerHitch, SpringOfATwoWheelTrailer)
{
    float Stiffness = 0.f, Damping = 0.f;
    // Each wheel carries 3500 / 2 = 1750 kg, and 1750 x 980 / 6 = 285833 is the stiffness that
    // holds it up at 6 cm of compression. Damping is 2 x 0.65 x sqrt(285833 x 1750) = 29075.
    // Gravity is passed in as negative, yet both results are positive.
    UTrailerHitchComponent::ComputeWheelSpring(3500.f, 2, -980.f, 6.f, 0.65f, Stiffness, Damping);
    EXPECT_NEAR(Stiffness, 285833.f, 1.f);
    EXPECT_NEAR(Damping, 29075.f, 1.f);
}

TEST(TrailerHitch, ArticulationIsTheTrailersTurnFromTheTractor)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    auto* Tractor = Play.Spawn<AStaticMeshActor>();
    auto* Trailer = Play.Spawn<AStaticMeshActor>(FVector(-500, 0, 0));
    auto* Hitch = NewObject<UTrailerHitchComponent>(Tractor);
    // The angle is read from the two meshes alone, so they are set by hand and no joint or
    // simulation is needed.
    Hitch->TractorMesh = Tractor->GetStaticMeshComponent();
    Hitch->TrailerMesh = Trailer->GetStaticMeshComponent();
    EXPECT_NEAR(Hitch->GetArticulationDegrees(), 0.f, 1e-3f);
    // The tractor stays at zero yaw, so the trailer's yaw is the articulation, sign included.
    Trailer->SetActorRotation(FRotator(0, 30, 0));
    EXPECT_NEAR(Hitch->GetArticulationDegrees(), 30.f, 1e-3f);
    Trailer->SetActorRotation(FRotator(0, -45, 0));
    EXPECT_NEAR(Hitch->GetArticulationDegrees(), -45.f, 1e-3f);
}

TEST(TrailerHitch, BrakingIsHeldByTheTyresGripAndTheWheelsOnTheGround)
{
    struct FCase
    {
        float SpeedCmS, Grip, GroundedShare, Expected;
    };
    const float Dt = 1.f / 60.f;
    // Braking is 450 x grip x share of wheels on the ground, directed against the speed: 450 x 0.5
    // x 0.5 = 112.5. It is limited to speed / Dt so that it can't push the trailer backwards: at 2
    // cm/s that is 2 x 60 = 120.
    const FCase Cases[] = {
        {2000.f, 1.f, 1.f, -450.f},   // the full brake
        {2000.f, 0.5f, 1.f, -225.f},  // on ice
        {2000.f, 0.5f, 0.5f, -112.5f}, // on ice with one wheel of two in the air
        {-2000.f, 0.5f, 1.f, 225.f},  // rolling backwards
        {2.f, 1.f, 1.f, -120.f},      // no more than stops it this frame
        {0.f, 1.f, 1.f, 0.f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(FString::Printf(TEXT("%.0f cm/s, grip %.1f, %.1f grounded"), Case.SpeedCmS, Case.Grip, Case.GroundedShare).Std());
        EXPECT_NEAR(UTrailerHitchComponent::BrakeAcceleration(Case.SpeedCmS, Dt, Case.Grip, Case.GroundedShare, 450.f), Case.Expected, 1e-3f);
    }
}
} // namespace
