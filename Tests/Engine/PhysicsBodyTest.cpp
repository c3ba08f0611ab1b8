// Rigid bodies: falling and resting, mass, impulses and spin, welding, hit events, teleports,
// constraints with angle limits and breaking, and the world's debug-draw list.
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionProfile.h"
#include "Engine/Physics/DrawDebugHelpers.h"
#include "Engine/Physics/PhysicsConstraintComponent.h"
#include "Engine/Physics/PhysicsScene.h"
#include "Engine/Physics/SphereComponent.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Support/PlayTest.h"
#include <gtest/gtest.h>

namespace
{
UBoxComponent* AddBox(FPlayTest& Play, const FVector& Location, const FVector& Extent, FName Profile, bool bSimulate)
{
    AActor* A = Play.Spawn<AActor>();
    UBoxComponent* Box = NewObject<UBoxComponent>(A);
    Box->SetCollisionProfileName(Profile);
    Box->BoxExtent = Extent;
    A->SetRootComponent(Box);
    Box->SetWorldLocation(Location);
    Box->RegisterComponent();
    Box->SetSimulatePhysics(bSimulate);
    return Box;
}

UBoxComponent* AddFloor(FPlayTest& Play)
{
    return AddBox(Play, FVector(0, 0, -50), FVector(2000, 2000, 50), UCollisionProfile::BlockAll_ProfileName, false);
}
} // namespace

TEST(PhysicsBody, DroppedBoxComesToRestOnTheFloorAndReportsHits)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    AddFloor(Play);
    UBoxComponent* Crate = AddBox(Play, FVector(0, 0, 300), FVector(25), UCollisionProfile::PhysicsActor_ProfileName, true);
    Crate->SetNotifyRigidBodyCollision(true);
    int32 Hits = 0;
    FVector HitNormal, Impulse;
    Crate->OnComponentHit.AddLambda([&](UPrimitiveComponent* Self, AActor*, UPrimitiveComponent* Other, FVector NormalImpulse, const FHitResult& Hit) {
        ++Hits;
        HitNormal = Hit.ImpactNormal;
        Impulse = NormalImpulse;
    });
    EXPECT_TRUE(Crate->IsSimulatingPhysics());
    // Falls under gravity first.
    Play.StepSeconds(0.25);
    EXPECT_LT(Crate->GetComponentLocation().Z, 300.0 - 20.0);
    EXPECT_LT(Crate->GetPhysicsLinearVelocity().Z, -100.0);
    Play.StepSeconds(4.0);
    EXPECT_NEAR(Crate->GetComponentLocation().Z, 25.0, 1.5);
    EXPECT_LT(Crate->GetPhysicsLinearVelocity().Size(), 2.0);
    EXPECT_GT(Hits, 0);
    EXPECT_TRUE(HitNormal.Equals(FVector(0, 0, 1), 0.05));
    EXPECT_GT(Impulse.Z, 0.0);
    // Mass from volume at the default density of 1 g/cm^3: 50^3 cm^3 -> 125 kg.
    EXPECT_NEAR(Crate->GetMass(), 125.f, 0.5f);
    Crate->SetMassOverrideInKg(NAME_None, 40.f);
    EXPECT_FLOAT_EQ(Crate->GetMass(), 40.f);
}

// A mesh whose box stands on its pivot (as the town's crates, bins and scrap do): it falls, rests with
// its pivot on the floor, turns about the middle of its box and is found where its box is.
TEST(PhysicsBody, AMeshStandingOnItsPivotRestsAndTurnsAboutItsBox)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    AddFloor(Play);
    AActor* Crate = Play.Spawn<AActor>();
    UStaticMesh* Shape = NewObject<UStaticMesh>(Crate);
    Shape->SetBounds(FBox(FVector(-40, -20, 0), FVector(40, 20, 60)));
    UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Crate);
    Mesh->SetStaticMesh(Shape);
    Mesh->SetCollisionProfileName(UCollisionProfile::PhysicsActor_ProfileName);
    Crate->SetRootComponent(Mesh);
    Mesh->SetWorldLocation(FVector(0, 0, 200));
    Mesh->RegisterComponent();
    Mesh->SetSimulatePhysics(true);
    // 80 x 40 x 60 cm at 1 g/cm^3.
    EXPECT_NEAR(Mesh->GetMass(), 192.f, 0.5f);
    EXPECT_TRUE(Mesh->GetCenterOfMass().Equals(FVector(0, 0, 230), 0.01));

    Play.StepSeconds(3.0);
    EXPECT_NEAR(Mesh->GetComponentLocation().Z, 0.0, 1.5);
    EXPECT_NEAR(Mesh->GetComponentRotation().Pitch, 0.0, 0.5);
    EXPECT_NEAR(Mesh->GetComponentRotation().Roll, 0.0, 0.5);
    FHitResult Hit;
    ASSERT_TRUE(Play.World()->LineTraceSingleByChannel(Hit, FVector(30, 0, 500), FVector(30, 0, -10), ECC_Visibility));
    EXPECT_EQ(Hit.GetComponent(), Mesh);
    EXPECT_NEAR(Hit.ImpactPoint.Z, 60.0, 0.5);

    // Laid on its side in the air and spun about the vertical: the box's middle stays where it is while
    // the pivot swings round it.
    Mesh->SetEnableGravity(false);
    Mesh->SetWorldLocation(FVector(500, 0, 400), false, nullptr, ETeleportType::ResetPhysics);
    Mesh->SetWorldRotation(FRotator(90, 0, 0), false, nullptr, ETeleportType::ResetPhysics);
    const FVector Middle = Mesh->GetCenterOfMass();
    EXPECT_TRUE(Middle.Equals(FVector(470, 0, 400), 0.5)) << *Middle.ToString();
    Mesh->AddAngularImpulseInDegrees(FVector(0, 0, 180), NAME_None, true);
    Play.StepSeconds(0.5);
    EXPECT_TRUE(Mesh->GetCenterOfMass().Equals(Middle, 1.0)) << *Mesh->GetCenterOfMass().ToString();
    EXPECT_GT(FVector::Dist(Mesh->GetComponentLocation(), FVector(500, 0, 400)), 20.0);
    EXPECT_NEAR(FVector::Dist(Mesh->GetComponentLocation(), Middle), 30.0, 0.5);
}

TEST(PhysicsBody, ABoxAtRestReportsNoHitsUntilAnotherLandsOnIt)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    AddFloor(Play);
    UBoxComponent* Bottom = AddBox(Play, FVector(0, 0, 60), FVector(25), UCollisionProfile::PhysicsActor_ProfileName, true);
    Play.StepSeconds(4.0);
    ASSERT_FALSE(Bottom->IsAnyRigidBodyAwake());
    Bottom->SetNotifyRigidBodyCollision(true);
    int32 Hits = 0;
    Bottom->OnComponentHit.AddLambda([&](UPrimitiveComponent*, AActor*, UPrimitiveComponent*, FVector, const FHitResult&) { ++Hits; });
    // Lying still on the floor is not hitting it, frame after frame.
    Play.StepSeconds(1.0);
    EXPECT_EQ(Hits, 0);
    EXPECT_NEAR(Bottom->GetComponentLocation().Z, 25.0, 1.5);

    // A box dropped on it wakes it, is reported, and comes to rest on top.
    UBoxComponent* Top = AddBox(Play, FVector(0, 0, 200), FVector(25), UCollisionProfile::PhysicsActor_ProfileName, true);
    Play.StepSeconds(4.0);
    EXPECT_GT(Hits, 0);
    EXPECT_NEAR(Top->GetComponentLocation().Z, 75.0, 2.5);
    EXPECT_NEAR(Bottom->GetComponentLocation().Z, 25.0, 1.5);
}

TEST(PhysicsBody, ARestingBodySleepsInPlaceWithoutHitsAndWakesToAnImpulse)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    AddFloor(Play);
    UBoxComponent* Crate = AddBox(Play, FVector(0, 0, 26), FVector(25), UCollisionProfile::PhysicsActor_ProfileName, true);
    Crate->SetNotifyRigidBodyCollision(true);
    int32 Hits = 0;
    Crate->OnComponentHit.AddLambda([&](UPrimitiveComponent*, AActor*, UPrimitiveComponent*, FVector, const FHitResult&) { ++Hits; });
    Play.StepSeconds(5.0);
    ASSERT_FALSE(Crate->IsAnyRigidBodyAwake());
    // Asleep on the floor: it stays exactly where it lies and its resting contact is no hit.
    const FVector Rest = Crate->GetComponentLocation();
    Hits = 0;
    Play.StepSeconds(2.0);
    EXPECT_EQ(Crate->GetComponentLocation(), Rest);
    EXPECT_EQ(Hits, 0);
    EXPECT_FALSE(Crate->IsAnyRigidBodyAwake());
    // A push wakes it, it slides, and it lands back on the floor.
    Crate->AddImpulse(FVector(300, 0, 0), NAME_None, true);
    Play.StepSeconds(0.5);
    EXPECT_GT(Crate->GetComponentLocation().X, Rest.X + 20.0);
    EXPECT_NEAR(Crate->GetComponentLocation().Z, Rest.Z, 2.0);
}

TEST(PhysicsBody, ImpulsesMoveAndSpinAsApplied)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UBoxComponent* Body = AddBox(Play, FVector(0, 0, 500), FVector(50), UCollisionProfile::PhysicsActor_ProfileName, true);
    Body->SetEnableGravity(false);
    Body->SetMassOverrideInKg(NAME_None, 100.f);

    // Through the centre: pure translation at impulse / mass.
    Body->AddImpulse(FVector(1000, 0, 0));
    EXPECT_TRUE(Body->GetPhysicsLinearVelocity().Equals(FVector(10, 0, 0), 1e-3));
    EXPECT_TRUE(Body->GetPhysicsAngularVelocityInDegrees().IsNearlyZero(1e-4));
    Body->SetPhysicsLinearVelocity(FVector::ZeroVector);

    // A +X push at +Y of the centre spins it about -Z.
    Body->AddImpulseAtLocation(FVector(1000, 0, 0), Body->GetComponentLocation() + FVector(0, 50, 0));
    const FVector Spin = Body->GetPhysicsAngularVelocityInDegrees();
    EXPECT_LT(Spin.Z, -1.0);
    EXPECT_NEAR(Spin.X, 0.0, 1e-3);
    EXPECT_NEAR(Spin.Y, 0.0, 1e-3);
    const double YawBefore = Body->GetComponentRotation().Yaw;
    Play.StepSeconds(0.5);
    EXPECT_LT(Body->GetComponentRotation().Yaw, YawBefore - 1.0);
    // The point being pushed moves faster than the centre.
    const FVector Edge = Body->GetComponentLocation() + Body->GetComponentQuat().RotateVector(FVector(0, 50, 0));
    EXPECT_GT(Body->GetPhysicsLinearVelocityAtPoint(Edge).Size(), Body->GetPhysicsLinearVelocity().Size());

    // Velocity change ignores mass; sleeping stops it; a ResetPhysics-style teleport keeps place.
    Body->SetPhysicsAngularVelocityInDegrees(FVector::ZeroVector);
    Body->AddImpulse(FVector(0, 0, 5), NAME_None, true);
    EXPECT_NEAR(Body->GetPhysicsLinearVelocity().Z, 5.0, 1e-3);
    Body->PutRigidBodyToSleep();
    EXPECT_FALSE(Body->IsAnyRigidBodyAwake());
    Body->WakeRigidBody();
    EXPECT_TRUE(Body->IsAnyRigidBodyAwake());
    Body->SetWorldLocation(FVector(1000, 0, 500), false, nullptr, ETeleportType::TeleportPhysics);
    Play.Step();
    EXPECT_NEAR(Body->GetComponentLocation().X, 1000.0 + 10.0 / 60.0 * 0.0, 1.0);
}

TEST(PhysicsBody, ForcesAndTorquesActOverTheFrame)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UBoxComponent* Body = AddBox(Play, FVector(0, 0, 500), FVector(50), UCollisionProfile::PhysicsActor_ProfileName, true);
    Body->SetEnableGravity(false);
    Body->SetMassOverrideInKg(NAME_None, 10.f);
    // 1 s of 100 cm/s^2 acceleration, applied every frame.
    for (int32 I = 0; I < 60; ++I)
    {
        Body->AddForce(FVector(0, 100, 0), NAME_None, true);
        Body->AddTorqueInDegrees(FVector(0, 0, 90), NAME_None, true);
        Play.Step();
    }
    EXPECT_NEAR(Body->GetPhysicsLinearVelocity().Y, 100.0, 3.0);
    EXPECT_NEAR(Body->GetPhysicsAngularVelocityInDegrees().Z, 90.0, 4.0);
    // Without a new force, the velocity stays (no damping set beyond the small default).
    Play.StepSeconds(0.5);
    EXPECT_NEAR(Body->GetPhysicsLinearVelocity().Y, 100.0, 3.0);
}

TEST(PhysicsBody, ChildWeldsIntoSimulatingParent)
{
    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld&) {});
    UBoxComponent* Hull = AddBox(Play, FVector(0, 0, 500), FVector(50), UCollisionProfile::PhysicsActor_ProfileName, false);
    UBoxComponent* Arm = NewObject<UBoxComponent>(Hull->GetOwner());
    Arm->SetCollisionProfileName(UCollisionProfile::PhysicsActor_ProfileName);
    Arm->BoxExtent = FVector(50);
    Arm->SetupAttachment(Hull);
    Arm->SetRelativeLocation(FVector(200, 0, 0));
    Arm->RegisterComponent();
    EXPECT_FALSE(Arm->IsWelded());
    Hull->SetSimulatePhysics(true);
    EXPECT_TRUE(Arm->IsWelded());
    // Two 100 cm cubes at 1 g/cm^3: 2000 kg, centre of mass half way.
    EXPECT_NEAR(Hull->GetMass(), 2000.f, 1.f);
    EXPECT_TRUE(Hull->GetCenterOfMass().Equals(FVector(100, 0, 500), 0.5));
    // A trace finds the welded child by itself.
    FHitResult Hit;
    ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(200, 0, 1000), FVector(200, 0, 0), ECC_Visibility));
    EXPECT_EQ(Hit.GetComponent(), Arm);
    // Falling together, the child keeps its place on the parent.
    Play.StepSeconds(0.3);
    EXPECT_LT(Hull->GetComponentLocation().Z, 480.0);
    EXPECT_TRUE((Arm->GetComponentLocation() - Hull->GetComponentLocation()).Equals(FVector(200, 0, 0), 0.5));
    Hull->SetSimulatePhysics(false);
    EXPECT_FALSE(Arm->IsWelded());
}

TEST(PhysicsConstraint, ConstrainedPairStaysWithinItsAngleLimits)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UBoxComponent* Anchor = AddBox(Play, FVector(0, 0, 500), FVector(20), UCollisionProfile::BlockAll_ProfileName, false);
    UBoxComponent* Door = AddBox(Play, FVector(0, 100, 500), FVector(10, 80, 50), UCollisionProfile::PhysicsActor_ProfileName, true);
    Door->SetEnableGravity(false);
    AActor* Hinge = Anchor->GetOwner();
    UPhysicsConstraintComponent* Joint = NewObject<UPhysicsConstraintComponent>(Hinge);
    Joint->SetupAttachment(Anchor);
    Joint->SetRelativeLocation(FVector(0, 20, 0));
    Joint->RegisterComponent();
    Joint->SetAngularSwing1Limit(ACM_Limited, 30.f);
    Joint->SetAngularSwing2Limit(ACM_Locked, 0.f);
    Joint->SetAngularTwistLimit(ACM_Locked, 0.f);
    Joint->SetConstrainedComponents(Anchor, NAME_None, Door, NAME_None);
    int32 Broken = 0;
    Joint->OnConstraintBroken.AddLambda([&](int32) { ++Broken; });

    // Spin the door hard about the hinge (Z): it stops at the swing limit and stays on the hinge.
    double MaxYaw = 0.0;
    for (int32 I = 0; I < 120; ++I)
    {
        Door->AddTorqueInDegrees(FVector(0, 0, 2000), NAME_None, true);
        Play.Step();
        MaxYaw = FMath::Max(MaxYaw, FMath::Abs(Door->GetComponentRotation().Yaw));
    }
    EXPECT_GT(MaxYaw, 25.0);
    EXPECT_LT(MaxYaw, 33.0);
    EXPECT_NEAR(FMath::Abs(Door->GetComponentRotation().Pitch), 0.0, 1.0);
    EXPECT_NEAR(FMath::Abs(Door->GetComponentRotation().Roll), 0.0, 1.0);
    // The hinge end stays at the hinge.
    const FVector HingeEnd = Door->GetComponentTransform().TransformPosition(FVector(0, -80, 0));
    EXPECT_LT(FVector::Dist(HingeEnd, FVector(0, 20, 500)), 2.0);
    EXPECT_FALSE(Joint->IsBroken());

    Joint->BreakConstraint();
    EXPECT_TRUE(Joint->IsBroken());
    EXPECT_EQ(Broken, 1);
    Door->SetPhysicsLinearVelocity(FVector(0, 500, 0));
    Play.StepSeconds(0.5);
    EXPECT_GT(Door->GetComponentLocation().Y, 200.0);
}

TEST(PhysicsConstraint, BreakableJointBreaksUnderLoad)
{
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    UBoxComponent* Truck = AddBox(Play, FVector(0, 0, 500), FVector(50), UCollisionProfile::BlockAll_ProfileName, false);
    UBoxComponent* Trailer = AddBox(Play, FVector(0, 0, 300), FVector(50), UCollisionProfile::PhysicsActor_ProfileName, true);
    UPhysicsConstraintComponent* Hitch = NewObject<UPhysicsConstraintComponent>(Truck->GetOwner());
    Hitch->SetupAttachment(Truck);
    Hitch->SetRelativeLocation(FVector(0, 0, -100));
    Hitch->RegisterComponent();
    Hitch->SetLinearBreakable(true, 1000.f);
    Hitch->SetConstrainedComponents(Truck, NAME_None, Trailer, NAME_None);
    int32 Broken = 0;
    Hitch->OnConstraintBroken.AddLambda([&](int32) { ++Broken; });
    // 125 kg hanging pulls with about 122,500 kg cm/s^2, well over the threshold.
    Play.StepSeconds(0.5);
    EXPECT_TRUE(Hitch->IsBroken());
    EXPECT_EQ(Broken, 1);
    EXPECT_LT(Trailer->GetComponentLocation().Z, 290.0);
}

TEST(PhysicsDebugDraw, ShapesExpireByWorldTimeOrFlush)
{
    FPlayTest Play;
    UWorld* World = Play.OpenBuiltLevel([](UWorld&) {});
    DrawDebugLine(World, FVector(0, 0, 0), FVector(100, 0, 0), FColor::White, false, 0.5f);
    DrawDebugBox(World, FVector(0, 0, 0), FVector(10), FColor::White, true);
    DrawDebugSphere(World, FVector(0, 0, 0), 20.f, 12, FColor::White);
    DrawDebugString(World, FVector(0, 0, 0), TEXT("Depot"));
    ASSERT_EQ(GetDebugDrawRecords(World).Num(), 4);
    EXPECT_EQ(GetDebugDrawRecords(World)[0].Kind, EDebugDrawKind::Line);
    EXPECT_EQ(GetDebugDrawRecords(World)[0].B, FVector(100, 0, 0));
    // One frame: the one-frame sphere and string go, the timed line and persistent box stay.
    Play.Step();
    ASSERT_EQ(GetDebugDrawRecords(World).Num(), 2);
    Play.StepSeconds(0.6);
    ASSERT_EQ(GetDebugDrawRecords(World).Num(), 1);
    EXPECT_EQ(GetDebugDrawRecords(World)[0].Kind, EDebugDrawKind::Box);
    FlushPersistentDebugLines(World);
    EXPECT_TRUE(GetDebugDrawRecords(World).IsEmpty());
    DrawDebugPoint(nullptr, FVector::ZeroVector, 5.f, FColor::White);
}
