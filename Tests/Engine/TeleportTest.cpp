// Moving a simulating body: ResetPhysics drops its velocity, the other teleport types keep it, through
// the component's setters and the actor's.
#include "Engine/Framework/Actor.h"
#include "Engine/Physics/BoxComponent.h"
#include "Engine/Physics/CollisionProfile.h"
#include "Support/PlayTest.h"
#include <functional>
#include <gtest/gtest.h>

namespace
{
struct FTeleportCase
{
    const char* Label;
    // Gets both the actor and its root box; each case moves through one of them and ignores the
    // other.
    std::function<void(AActor*, UBoxComponent*)> Move;
    bool bVelocityKept;
};
} // namespace

TEST(PhysicsTeleport, ResetPhysicsZeroesVelocityOtherTeleportsKeepIt)
{
    const FVector Target(500, 0, 1000);
    // The lambdas hold Target by reference, which works because the table and its loop live in the
    // same scope as Target.
    const FTeleportCase Cases[] = {
        {"component SetWorldLocation Reset",
         [&](AActor*, UBoxComponent* B) { B->SetWorldLocation(Target, false, nullptr, ETeleportType::ResetPhysics); }, false},
        {"component SetWorldRotation Reset",
         [&](AActor*, UBoxComponent* B) { B->SetWorldRotation(FRotator(0, 90, 0), false, nullptr, ETeleportType::ResetPhysics); }, false},
        {"component SetWorldTransform Reset",
         [&](AActor*, UBoxComponent* B) { B->SetWorldTransform(FTransform(Target), false, nullptr, ETeleportType::ResetPhysics); }, false},
        {"component SetRelativeLocation Reset",
         [&](AActor*, UBoxComponent* B) { B->SetRelativeLocation(Target, false, nullptr, ETeleportType::ResetPhysics); }, false},
        {"actor SetActorLocation Reset",
         [&](AActor* A, UBoxComponent*) { A->SetActorLocation(Target, false, nullptr, ETeleportType::ResetPhysics); }, false},
        {"actor AddActorWorldOffset Reset",
         [&](AActor* A, UBoxComponent*) { A->AddActorWorldOffset(FVector(0, 0, 300), false, nullptr, ETeleportType::ResetPhysics); }, false},
        {"component SetWorldLocation Teleport",
         [&](AActor*, UBoxComponent* B) { B->SetWorldLocation(Target, false, nullptr, ETeleportType::TeleportPhysics); }, true},
        {"component SetWorldLocation None",
         [&](AActor*, UBoxComponent* B) { B->SetWorldLocation(Target); }, true},
        {"actor TeleportTo", [&](AActor* A, UBoxComponent*) { A->TeleportTo(Target, FRotator(0, 0, 0)); }, true},
    };
    for (const FTeleportCase& C : Cases)
    {
        SCOPED_TRACE(C.Label);
        // Each case gets its own level and body, so no velocity carries over from the case before.
        FPlayTest Play;
        Play.OpenBuiltLevel([](UWorld&) {});
        AActor* A = Play.Spawn<AActor>();
        UBoxComponent* Box = NewObject<UBoxComponent>(A);
        Box->SetCollisionProfileName(UCollisionProfile::PhysicsActor_ProfileName);
        Box->BoxExtent = FVector(25);
        A->SetRootComponent(Box);
        Box->SetWorldLocation(FVector(0, 0, 2000));
        Box->RegisterComponent();
        Box->SetSimulatePhysics(true);
        // Spin is set as well as fall, because a reset has to clear the angular velocity too and
        // not just the linear one.
        Box->SetPhysicsAngularVelocityInDegrees(FVector(0, 0, 90));
        Play.StepSeconds(0.25);
        const FVector Falling = Box->GetPhysicsLinearVelocity();
        // The body must already be falling faster than 100 here. Otherwise a kept velocity and a
        // zeroed one would lie too close together for the checks below to tell them apart.
        ASSERT_LT(Falling.Z, -100.0);

        C.Move(A, Box);
        if (C.bVelocityKept)
        {
            // No step runs between reading Falling and this check, so gravity adds nothing and a
            // tolerance of 1 is enough.
            EXPECT_TRUE(Box->GetPhysicsLinearVelocity().Equals(Falling, 1.0));
            // Half of the 90 degrees per second set above, which leaves room for some loss of spin
            // during the quarter second of falling.
            EXPECT_GT(Box->GetPhysicsAngularVelocityInDegrees().Size(), 45.0);
        }
        else
        {
            EXPECT_TRUE(Box->GetPhysicsLinearVelocity().IsNearlyZero(1e-3));
            EXPECT_TRUE(Box->GetPhysicsAngularVelocityInDegrees().IsNearlyZero(1e-3));
            // Falls again from rest, not with the speed it had.
            Play.Step();
            // Z is negative while falling, so greater means slower. With a Falling.Z of -200, the
            // speed after one step must be above -100: one step of gravity passes, the old speed
            // coming back does not.
            EXPECT_GT(Box->GetPhysicsLinearVelocity().Z, Falling.Z / 2);
        }
        // A later plain move keeps whatever velocity the body has by then.
        Play.StepSeconds(0.1);
        // Read after the wait and right before the move, since the fall keeps changing the
        // velocity in both branches.
        const FVector Before = Box->GetPhysicsLinearVelocity();
        Box->SetWorldLocation(FVector(0, 0, 1500));
        EXPECT_TRUE(Box->GetPhysicsLinearVelocity().Equals(Before, 1.0));
    }
}
