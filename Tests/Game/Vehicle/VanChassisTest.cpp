// The van's sprung body, wheels, engine note and lights.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Framework/World.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/HitResult.h"
#include "Engine/Physics/SphereComponent.h"
#include "Engine/Render/SpringArmComponent.h"
#include "Engine/Audio/AudioComponent.h"
#include "Engine/Render/SpotLightComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Object/ContentLoaders.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/VehicleBodyMotionComponent.h"
#include "Kelpmoor/Vehicle/VehicleEngineAudioComponent.h"
#include "Kelpmoor/Vehicle/VehicleLightingComponent.h"
#include "Kelpmoor/Vehicle/VehicleSuspensionComponent.h"
#include "Kelpmoor/Vehicle/VehicleWheelAnimationComponent.h"
#include "Kelpmoor/World/GameLightingSettings.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
UStaticMesh* ChassisTestCube()
{
    return LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
}

// A level of flat ground (top at z = 0) with a block whose top is at StepTopZ, and the starter van.
class VanChassisTest : public ::testing::Test
{
protected:
    // StepTopZ at its default of -1000 means no block is placed; a larger value adds one whose top
    // is at that height above StepAt. A test calls this first, because Van and Suspension are null
    // until it has run.
    void Open(double StepTopZ = -1000.0, const FVector& StepAt = FVector(0, 0, 0))
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([StepTopZ, StepAt](UWorld& World) {
            // The engine cube is 100 cm on a side with its pivot in the middle, so a centre at z =
            // -50 puts the top at z = 0. The scale of 400 widens it to 40000 cm without moving
            // that top.
            AStaticMeshActor* Ground = World.SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(), FVector(0, 0, -50),
                                                                          FRotator::ZeroRotator);
            Ground->GetStaticMeshComponent()->SetStaticMesh(ChassisTestCube());
            Ground->GetStaticMeshComponent()->SetRelativeScale3D(FVector(400, 400, 1));
            if (StepTopZ > -1000.0)
            {
                AStaticMeshActor* Step = World.SpawnActor<AStaticMeshActor>(AStaticMeshActor::StaticClass(),
                                                                            StepAt + FVector(0, 0, StepTopZ - 50.0), FRotator::ZeroRotator);
                Step->GetStaticMeshComponent()->SetStaticMesh(ChassisTestCube());
            }
        });
        UClass* VanClass = StaticLoadClass(ASorvoVanPawn::StaticClass(), nullptr,
                                           TEXT("/Game/Blueprints/Vans/BP_Van_StarterVan.BP_Van_StarterVan_C"));
        ASSERT_NE(VanClass, nullptr);
        // Spawned 20 cm up, so the van drops onto its wheels instead of starting inside the
        // ground.
        const FTransform Where(FVector(0, 0, 20));
        Van = Cast<ASorvoVanPawn>(Play.World()->SpawnActor(VanClass, &Where));
        ASSERT_NE(Van, nullptr);
        Suspension = Van->GetSuspensionComponent();
        // One second of play lets the drop die away, so tests start from a van resting on its
        // springs.
        Play.StepSeconds(1.0);
    }

    // Play holds the world that Van and Suspension live in; the two pointers below are plain
    // observers filled in by Open.
    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    UVehicleSuspensionComponent* Suspension = nullptr;
};

TEST_F(VanChassisTest, TheColliderSetUpAndTheWheelProbesOnFlatGround)
{
    Open();
    ASSERT_EQ(Suspension->GetTotalWheelCount(), 4);
    EXPECT_EQ(Suspension->GetGroundedWheelCount(), 4);
    ASSERT_NE(Suspension->ChassisCollider, nullptr);
    // The box hangs from the top of the body: 65 % of its 230 cm height.
    EXPECT_NEAR(Suspension->ChassisCollider->GetScaledBoxExtent().Z, 0.65 * 230.0 / 2.0, 0.01);
    // The point 260 cm up in the mesh's own space is the top of the body. The collider is 0.65 *
    // 230 = 149.5 cm tall, so its centre plus half of that, 74.75 cm, must reach the same height.
    const FVector Top = Van->GetVanMesh()->GetComponentTransform().TransformPosition(FVector(0, 0, 260));
    EXPECT_NEAR(Suspension->ChassisCollider->GetComponentLocation().Z + 0.65 * 115.0, Top.Z, 0.5);
    // Wheel spheres lifted by the travel and pulled in towards the centre line.
    const FVanSuspensionWheel& Wheel = Suspension->Wheels[0];
    EXPECT_FLOAT_EQ(Wheel.Radius, 35.f);
    EXPECT_FLOAT_EQ(Wheel.Collider->GetScaledSphereRadius(), 15.f);
    // The rigid body has to weigh what the movement component reports, since the compression
    // expected below is worked from weight: 2200 * 980 / 4 / 260000 is about 2.07 cm per spring.
    EXPECT_FLOAT_EQ(Van->GetVanMesh()->GetMass(), Van->GetVanMovementComponent()->GetTotalMassKg());
    // At rest the weight sits on the springs: about 2 cm of compression each.
    EXPECT_NEAR(Wheel.Compression, 2200.f * 980.f / 4.f / 260000.f, 0.3f);
    // An up vector with Z above 0.999 allows a tilt of roughly 2.5 degrees at most.
    EXPECT_TRUE(Van->GetVanMesh()->GetUpVector().Z > 0.999);
}

TEST_F(VanChassisTest, AStepFarAboveTheMainContactIsIgnored)
{
    Open();
    FHitResult Hit;
    float Distance = 0.f;
    const float R = 35.f;
    // Y = 1000 keeps the trace well away from the parked van. Distance is how far the wheel centre
    // travels, not the gap to the ground: 60 cm of height less the 35 cm radius gives 25.
    const FVector Start(0, 1000, 60); // the centre probe meets the ground 25 cm down
    ASSERT_TRUE(Suspension->TraceWheel(Start, FVector(0, 0, -1), FVector(1, 0, 0), R, 35.f, Distance, Hit));
    EXPECT_NEAR(Distance, 25.f, 0.01f);
    // A post under the +0.35 r probe only: met 0.7 r higher than the main contact it is ignored, met
    // 0.5 r higher it lifts the wheel.
    const float X = 0.35f * R;
    // How far the wheel's round underside lies below its centre at offset X. With R = 35, X is
    // 12.25 and Depth is about 32.79.
    const float Depth = std::sqrt(R * R - X * X);
    AStaticMeshActor* Post = Play.Spawn<AStaticMeshActor>();
    Post->GetStaticMeshComponent()->SetStaticMesh(ChassisTestCube());
    // Only 5 cm thick, the post spans X from 9.75 to 14.75, so the centre probe at X = 0 still
    // meets the ground.
    Post->SetActorScale3D(FVector(0.05, 0.05, 1.0));
    for (const auto& [Rise, Expected] : {std::pair{0.7f, 25.f}, std::pair{0.5f, 25.f - 0.5f * R}})
    {
        // Places the top so that the wheel's rim touches it after 25 - Rise * R of travel. For 0.5
        // that is 7.5 cm of travel and a top near z = 19.71; for 0.7 it is 0.5 cm and a top near
        // 26.71, which the trace must pass over and still return 25.
        const double Top = 60.0 - (25.0 - Rise * R + Depth);
        Post->SetActorLocation(FVector(X, 1000, Top - 50.0));
        ASSERT_TRUE(Suspension->TraceWheel(Start, FVector(0, 0, -1), FVector(1, 0, 0), R, 35.f, Distance, Hit));
        EXPECT_NEAR(Distance, Expected, 0.05f) << Rise;
    }
}

TEST_F(VanChassisTest, OnlyARealDropSettlesTheBodyAgainAfterLanding)
{
    Open();
    // The fall heights come to 21.6 cm for 0.2 s and 6.9 cm for 0.1 s, so the air time that
    // triggers settling lies between the two.
    for (const auto& [Seconds, bSettles] : {std::pair{0.2, true}, std::pair{0.1, false}})
    {
        // Lets the spawn drop or the previous landing finish, so that a settling state seen later
        // belongs to this fall.
        Play.StepSeconds(2.0);
        ASSERT_FALSE(Suspension->IsSettling());
        // Lifted off its springs' 2 cm by the height a fall of that long takes.
        const double Height = 2.0 + 0.5 * 980.0 * Seconds * Seconds;
        // Moved without a sweep and with physics reset, so the fall starts from rest and its
        // length depends on Height alone.
        Van->SetActorLocation(Van->GetActorLocation() + FVector(0, 0, Height), false, nullptr, ETeleportType::ResetPhysics);
        // This step lets the suspension see the wheels off the ground; otherwise the wait below
        // could end at once on the count from before the lift.
        Play.Step(1);
        EXPECT_TRUE(Play.StepUntil([&] { return Suspension->GetGroundedWheelCount() > 0; }, 120));
        Play.Step(1);
        EXPECT_EQ(Suspension->IsSettling(), bSettles) << Seconds;
    }
}

TEST(VanSuspensionParts, ReplicatedWheelsAndTheUpgradeFloors)
{
    UVehicleSuspensionComponent* Suspension = NewObject<UVehicleSuspensionComponent>();
    // One wheel more than the four bytes sent, to cover a short list: the fifth must read as zero
    // compression and off the ground.
    Suspension->Wheels.SetNum(5);
    // Each byte holds quarter centimetres, so 8 gives 2 cm and the largest value, 255, gives 63.75
    // cm. A wheel counts as grounded exactly when its compression is above zero, here three of
    // five, or 0.6.
    Suspension->ApplyReplicatedWheels({8, 0, 255, 4}, 0.016f);
    const float Expected[] = {2.f, 0.f, 63.75f, 1.f, 0.f};
    for (int32 I = 0; I < 5; ++I)
    {
        EXPECT_FLOAT_EQ(Suspension->Wheels[I].Compression, Expected[I]) << I;
        EXPECT_EQ(Suspension->Wheels[I].bGrounded, Expected[I] > 0.f) << I;
    }
    EXPECT_FLOAT_EQ(Suspension->GetGroundedFraction(), 0.6f);
    // Zero is raised to the floor of 0.1, while 5 passes through unchanged.
    Suspension->SetSuspensionUpgradeMultipliers(0.f, 5.f);
    EXPECT_FLOAT_EQ(Suspension->GetSuspensionUpgradeStiffnessMultiplier(), 0.1f);
    EXPECT_FLOAT_EQ(Suspension->GetSuspensionUpgradeDampingMultiplier(), 5.f);
    Suspension->SetTyreGripMultiplier(-1.f);
    EXPECT_FLOAT_EQ(Suspension->GetTyreGripMultiplier(), 0.1f);
}

TEST(VanBodyMotionParts, RollAndPitchTargetsFollowTheAccelerationAndTheLoad)
{
    UVehicleBodyMotionComponent* Body = NewObject<UVehicleBodyMotionComponent>();
    float Roll = 0.f, Pitch = 0.f;
    // Roll takes the opposite sign to the sideways acceleration, and braking gives a negative
    // pitch.
    Body->ComputeTargets(500.f, -980.f, 0.f, Roll, Pitch); // 1000 cm/s at 0.5 rad/s; a 1 g stop
    EXPECT_NEAR(Roll, -3.06f, 0.01f);
    EXPECT_FLOAT_EQ(Pitch, -2.f);
    // The same sideways pull to the other side, with the load argument at 1 instead of 0, leans
    // the body further: 3.5 against 3.06.
    Body->ComputeTargets(-500.f, 0.f, 1.f, Roll, Pitch);
    EXPECT_FLOAT_EQ(Roll, 3.5f);
}

TEST(VanWheelParts, AckermannTurnsTheInnerWheelFurther)
{
    UVehicleWheelAnimationComponent* Wheels = NewObject<UVehicleWheelAnimationComponent>();
    // Raised out of the way so that the first pair of angles is pure geometry; the limit is tested
    // separately at the end.
    Wheels->MaxVisualSteerAngleDegrees = 90.f;
    // Measured from a van with a 300 cm wheel base and a 180 cm track.
    USceneComponent* Parts[4];
    const FVector At[4] = {FVector(300, -90, 0), FVector(300, 90, 0), FVector(0, -90, 0), FVector(0, 90, 0)};
    UStaticMeshComponent* Body = NewObject<UStaticMeshComponent>();
    for (int32 I = 0; I < 4; ++I)
    {
        Parts[I] = NewObject<USceneComponent>();
        Parts[I]->ComponentTags.Add(FName("Wheel"));
        Parts[I]->SetupAttachment(Body);
        Parts[I]->SetRelativeLocation(At[I]);
    }
    // The wheels must be tagged and attached to Body before this, as the wheel base and track are
    // measured from their positions: 300 - 0 along X and 90 - (-90) along Y.
    Wheels->Initialize(Body, nullptr);
    Wheels->BuildWheelList();
    EXPECT_FLOAT_EQ(Wheels->GetWheelBase(), 300.f);
    EXPECT_FLOAT_EQ(Wheels->GetTrackWidth(), 180.f);
    float Inner = 0.f, Outer = 0.f;
    // At 30 degrees the turning centre is 300 / tan(30) = 519.6 cm from the centre line. The inner
    // wheel is 90 cm nearer, atan(300 / 429.6) = 34.93, and the outer 90 cm further, atan(300 /
    // 609.6) = 26.20.
    Wheels->ComputeAckermann(30.f, Inner, Outer);
    EXPECT_NEAR(Inner, 34.93f, 0.01f);
    EXPECT_NEAR(Outer, 26.20f, 0.01f);
    Wheels->MaxVisualSteerAngleDegrees = 30.f;
    // Steering the other way flips both signs, and Inner is still the sharper wheel. The limit
    // applies to each wheel by itself: 34.93 is cut to 30, while 26.20 is under it and stays.
    Wheels->ComputeAckermann(-30.f, Inner, Outer);
    EXPECT_FLOAT_EQ(Inner, -30.f);
    EXPECT_NEAR(Outer, -26.20f, 0.01f);
}

TEST_F(VanChassisTest, TheVisibleBodyRidesOnTheRigidOneWhileWheelsAndCamerasStay)
{
    Open();
    UVehicleBodyMotionComponent* Motion = Van->GetBodyMotionComponent();
    ASSERT_NE(Motion->GetBodyVisual(), nullptr);
    // The physical mesh is hidden because the separate visual body is drawn in its place.
    EXPECT_FALSE(Van->GetVanMesh()->GetVisibleFlag());
    EXPECT_TRUE(Motion->GetBodyVisual()->ComponentHasTag(FName("VehicleBodyVisual")));
    // Lights and the smoke anchor ride on the visible body; wheels, colliders, cameras and sounds stay.
    for (USceneComponent* Child : Motion->GetBodyVisual()->GetAttachChildren())
        EXPECT_FALSE(Child->ComponentHasTag(FName("Wheel"))) << *Child->GetName();
    // Attached to the rigid mesh, these parts do not pick up the roll, pitch and squash given to
    // the visible body.
    EXPECT_EQ(Van->SpringArm->GetAttachParent(), Van->GetVanMesh());
    EXPECT_EQ(Van->EngineAudio->GetAttachParent(), Van->GetVanMesh());
    EXPECT_EQ(Suspension->Wheels[0].WheelRoot->GetAttachParent(), Van->GetVanMesh());
    // A full load sinks it.
    Van->GetVanMovementComponent()->SetCargoWeightKg(4300.f);
    Play.StepSeconds(3.0);
    EXPECT_NEAR(Motion->GetCurrentSquashCm(), 10.f, 0.2f);
}

TEST_F(VanChassisTest, LightsSwitchFlashAndFollowTheBrakesAndReverse)
{
    Open();
    UVehicleLightingComponent* Lights = Van->GetLightingComponent();
    ASSERT_EQ(Lights->HeadlightBeams.Num(), 2);
    ASSERT_EQ(Lights->HeadlightLights.Num(), 4);
    // Read from the settings defaults, so the expected intensities follow the configured scale.
    const float Scale = GetDefault<UGameLightingSettings>()->VehicleHeadlightBrightnessScale;
    EXPECT_FLOAT_EQ(Lights->HeadlightBaseIntensities[0], 6000.f * Scale);
    EXPECT_NEAR(Lights->HeadlightBeams[0]->GetRelativeRotation().Pitch, -8.0, 0.05);
    // Gathering again scales nothing twice.
    Lights->GatherVehicleLights();
    // The base must be taken from the unscaled value. With a scale of 2, multiplying the stored
    // result again would give 24000 instead of 12000.
    EXPECT_FLOAT_EQ(Lights->HeadlightBaseIntensities[0], 6000.f * Scale);
    for (ULightComponent* Light : Lights->HeadlightLights) EXPECT_FALSE(Light->GetVisibleFlag());

    // The main beam lights the lamps even though the headlight switch is still off, at three times
    // their base intensity.
    Lights->SetMainBeamActive(true);
    for (int32 I = 0; I < Lights->HeadlightLights.Num(); ++I)
    {
        EXPECT_TRUE(Lights->HeadlightLights[I]->GetVisibleFlag());
        EXPECT_FLOAT_EQ(Lights->HeadlightLights[I]->Intensity, Lights->HeadlightBaseIntensities[I] * 3.f);
    }
    // The toggle flips the switch underneath the beam, so releasing the beam falls back to base
    // intensity rather than to dark.
    Lights->ToggleHeadlights(); // on while the beam is held: stays lit
    Lights->SetMainBeamActive(false);
    EXPECT_TRUE(Lights->HeadlightLights[0]->GetVisibleFlag());
    EXPECT_FLOAT_EQ(Lights->HeadlightLights[0]->Intensity, Lights->HeadlightBaseIntensities[0]);
    Lights->ToggleHeadlights();
    EXPECT_FALSE(Lights->HeadlightLights[0]->GetVisibleFlag());

    Van->GetVanMesh()->SetPhysicsLinearVelocity(Van->GetVanMesh()->GetForwardVector() * 500.0);
    // Negative throttle brakes while the van still rolls forward and reverses once that speed is
    // gone. The input is set once and stays held, so the brake lights must give way to the reverse
    // lights without further input.
    Van->GetVanMovementComponent()->SetThrottleInput(-1.f);
    Play.Step(2);
    EXPECT_TRUE(Lights->AreBrakeLightsOn());
    ASSERT_FALSE(Lights->BrakeLights.IsEmpty());
    EXPECT_TRUE(Lights->BrakeLights[0]->GetVisibleFlag());
    EXPECT_TRUE(Play.StepUntil([&] { return Lights->AreReverseLightsOn(); }, 300));
    EXPECT_TRUE(Lights->ReverseLights[0]->GetVisibleFlag());
    EXPECT_FALSE(Lights->AreBrakeLightsOn());
}

TEST_F(VanChassisTest, TheEngineNoteRevsAtStandstillAndDipsOnAnUpShift)
{
    Open();
    UVehicleEngineAudioComponent* Engine = Van->EngineAudio;
    Engine->StartEngine();
    EXPECT_EQ(Engine->GetGear(), 1);
    EXPECT_TRUE(Engine->IsPlaying());
    // Full throttle held at a standstill (the van is held by a wall of nothing: the fake input).
    Engine->SetDebugFakeInput(0.f, 1.f);
    Play.StepSeconds(2.0);
    EXPECT_NEAR(Engine->GetRPM01(), 0.75f, 0.01f);
    EXPECT_EQ(Engine->GetGear(), 1);
    // Rolling at 0.8 of first gear's band, then past the up-shift point: during the shift the target is
    // held to 0.6 of the share the engine had, and the throttle dips.
    Engine->SetDebugFakeInput(0.8f * 1790.f / 6.f / 44.703926f, 1.f);
    Play.StepSeconds(1.5);
    ASSERT_EQ(Engine->GetGear(), 1);
    // Taken before the shift starts, since the limit checked in the loop is a share of it: 0.6 *
    // 0.8 = 0.48.
    const float Before = Engine->GetRPM01();
    EXPECT_NEAR(Before, 0.8f, 0.01f);
    // From 0.8 to 0.9 of the band crosses the up-shift point, which lies between them.
    Engine->SetDebugFakeInput(0.9f * 1790.f / 6.f / 44.703926f, 1.f);
    // A single step, so the shift is caught in progress; the gear already reads 2 while it runs.
    Play.Step(1);
    ASSERT_TRUE(Engine->IsShifting());
    EXPECT_EQ(Engine->GetGear(), 2);
    while (Engine->IsShifting())
    {
        EXPECT_LE(Engine->GetTargetRPM01(), 0.6f * Before + 1e-3f);
        Play.Step(1);
    }
    // The fake throttle is still 1 here, so a low value can only come from the dip during the
    // shift.
    EXPECT_LT(Engine->GetThrottle01(), 0.3f);
    // Reversing revs it as well, in reverse gear.
    Engine->ClearDebugFakeInput();
    // With the fake input cleared, the engine follows the van itself, so real backward speed and
    // negative throttle are needed to select gear -1.
    Van->GetVanMesh()->SetPhysicsLinearVelocity(Van->GetVanMesh()->GetForwardVector() * -100.0);
    Van->GetVanMovementComponent()->SetThrottleInput(-1.f);
    Play.Step(3);
    EXPECT_EQ(Engine->GetGear(), -1);
    Engine->StopEngine();
    EXPECT_FALSE(Engine->IsEngineRunning());
}
} // namespace
