/*
 * Drives a pooled mesh-particle component through its life: particles are spawned into a fixed
 * number of slots, aged by ticks of a chosen length, then checked both in the simulation state and
 * in the mesh instances that show them. Most tests call the component's tick themselves, so ages
 * are exact; one lets the world tick it, to see the tick switch itself on and off. Two kinds of
 * state can differ in time, since a slot's particle moves on at a tick while its instance is
 * brought up to date when read. The last two tests compare a drawn pool with one ticked while
 * rendering is off.
 */
#include <gtest/gtest.h>

#include "Engine/Core/App.h"
#include "Engine/Framework/Actor.h"
#include "Engine/Framework/SceneComponent.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMesh.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Support/PlayTest.h"

namespace {
const FString Cube = TEXT("/Engine/BasicShapes/Cube");

// Fields not set here keep the struct's defaults, which the tests lean on: no motion, no gravity,
// and an opacity falling from 1 to 0 over the life.
FFXParticleSpawn SpawnAt(const FVector& Location, float Lifetime = 1.f)
{
    FFXParticleSpawn Spawn;
    Spawn.Location = Location;
    Spawn.Lifetime = Lifetime;
    return Spawn;
}

// Reading through the component is what brings a stale instance up to date, so this call can
// change what is stored; a test that wants the stored value untouched must look in
// PerInstanceSMData. The last argument asks for world space.
FTransform InstanceOf(const UFXMeshParticles* FX, int32 Index)
{
    FTransform T;
    FX->GetInstanceTransform(Index, T, true);
    return T;
}

// A free slot keeps its instance in the pool, shrunk to almost nothing and with opacity 0, so both
// marks are required. A live particle can have opacity 0 at the end of a fade, and its scale then
// tells it apart.
bool IsHidden(const UFXMeshParticles* FX, int32 Index)
{
    return InstanceOf(FX, Index).GetScale3D().X < 0.001 && FX->GetCustomDataValue(Index, 0) == 0.f;
}
} // namespace

// GoogleTest builds a new fixture for each test, so pools, owner and level are not shared between
// tests.
class FXMeshParticlesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An empty level is enough, as the particles need only a world and an owner.
        Play.OpenBuiltLevel([](UWorld&) {});
        Owner = Play.Spawn<AActor>(FVector(500.0, 0.0, 0.0));
        USceneComponent* Root = NewObject<USceneComponent>(Owner, FName(TEXT("Root")));
        Owner->SetRootComponent(Root);
        Root->RegisterComponent();
        // An actor's location is that of its root component, so it is set again now that there is
        // a root. Being away from the origin lets a test tell world space from the owner's space.
        Owner->SetActorLocation(FVector(500.0, 0.0, 0.0));
    }

    // The final false picks the hard stock material, and 2 is the glow.
    UFXMeshParticles* Make(int32 PoolSize)
    {
        return UFXMeshParticles::Create(Owner, Cube, FLinearColor(1.f, 0.5f, 0.f, 1.f), 2.f, PoolSize, false);
    }

    // Calls the component directly, whether or not its tick is enabled, and advances nothing else
    // in the world. A test can thus choose a different step for each call.
    static void Tick(UFXMeshParticles* FX, float Dt) { FX->TickComponent(Dt, LEVELTICK_All, nullptr); }

    FPlayTest Play;
    AActor* Owner = nullptr;
};

TEST_F(FXMeshParticlesTest, CreateNeedsAnOwnerAndAMeshAndSetsTheComponentUp)
{
    // A null owner, a mesh path that finds nothing and a null mesh must each give null, not a
    // component without a mesh.
    EXPECT_EQ(UFXMeshParticles::Create(nullptr, Cube, FLinearColor(1.f, 1.f, 1.f, 1.f), 0.f, 8, false), nullptr);
    EXPECT_EQ(UFXMeshParticles::Create(Owner, TEXT("/Game/Missing/SM_Nothing"), FLinearColor(1.f, 1.f, 1.f, 1.f), 0.f,
                                       8, false),
              nullptr);
    EXPECT_EQ(UFXMeshParticles::CreateForMesh(Owner, nullptr, 8), nullptr);

    UFXMeshParticles* FX = Make(8);
    ASSERT_NE(FX, nullptr);
    EXPECT_EQ(FX->GetOwner(), Owner);
    EXPECT_EQ(FX->GetAttachParent(), Owner->GetRootComponent());
    EXPECT_TRUE(FX->IsRegistered());
    // World space: the owner stands at x = 500, the component at the origin.
    EXPECT_EQ(FX->GetComponentLocation(), FVector(0.0, 0.0, 0.0));
    EXPECT_FALSE(FX->IsCollisionEnabled());
    EXPECT_FALSE(FX->CastShadow);
    // The one float per instance is the opacity, at index 0, where the tests read it.
    EXPECT_EQ(FX->NumCustomDataFloats, 1);
    // An empty pool costs no tick; the first spawn turns it on.
    EXPECT_FALSE(FX->IsComponentTickEnabled());
}

TEST_F(FXMeshParticlesTest, ParticleMaterialIsTheGivenOneOrTheStockOneTinted)
{
    // The material path leads nowhere, so the stock material must step in, here the soft one
    // because the flag before the path is true.
    UFXMeshParticles* Soft = UFXMeshParticles::Create(Owner, Cube, FLinearColor(0.2f, 0.4f, 0.6f, 1.f), -1.f, 4, true,
                                                      TEXT("/Game/Missing/M_Nothing"));
    ASSERT_NE(Soft, nullptr);
    ASSERT_NE(Soft->Material, nullptr);
    EXPECT_EQ(Soft->GetMaterial(0), Soft->Material);
    EXPECT_EQ(Soft->Material->GetParent()->GetName(), TEXT("M_FXParticleSoft"));
    EXPECT_EQ(Soft->Material->K2_GetVectorParameterValue(FName(TEXT("Color"))), FLinearColor(0.2f, 0.4f, 0.6f, 1.f));
    // A negative glow leaves the material's own.
    EXPECT_EQ(Soft->Material->K2_GetScalarParameterValue(FName(TEXT("Glow"))), 0.f);

    UFXMeshParticles* Given = UFXMeshParticles::Create(Owner, Cube, FLinearColor(1.f, 1.f, 1.f, 1.f), 3.f, 4, true,
                                                       TEXT("/Game/Test/M_TestBase"));
    ASSERT_NE(Given, nullptr);
    EXPECT_EQ(Given->Material->GetParent()->GetName(), TEXT("M_TestBase"));
    EXPECT_EQ(Given->Material->K2_GetScalarParameterValue(FName(TEXT("Glow"))), 3.f);
    // Recolouring must reach the material instance already in use, so the values are read back
    // from the same pointer.
    Given->SetColor(FLinearColor(0.f, 1.f, 0.f, 1.f), 5.f);
    EXPECT_EQ(Given->Material->K2_GetVectorParameterValue(FName(TEXT("Color"))), FLinearColor(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(Given->Material->K2_GetScalarParameterValue(FName(TEXT("Glow"))), 5.f);

    UFXMeshParticles* Hard = Make(4);
    EXPECT_EQ(Hard->Material->GetParent()->GetName(), TEXT("M_FXParticle"));
}

// The size is held between 1 and 2048: asking for 0 or -5 gives one slot, asking for 5000 gives
// 2048.
TEST_F(FXMeshParticlesTest, PoolIsClampedAndStartsHidden)
{
    struct FCase
    {
        int32 Asked;
        int32 Expected;
    };
    for (const FCase& C : {FCase{0, 1}, FCase{-5, 1}, FCase{3, 3}, FCase{5000, 2048}})
    {
        UFXMeshParticles* FX = Make(C.Asked);
        ASSERT_NE(FX, nullptr);
        EXPECT_EQ(FX->GetPoolSize(), C.Expected) << C.Asked;
        EXPECT_EQ(FX->GetInstanceCount(), C.Expected) << C.Asked;
        // The last instance is looked at, the one a loop that stops short would leave visible.
        EXPECT_TRUE(IsHidden(FX, C.Expected - 1)) << C.Asked;
        EXPECT_EQ(FX->GetLiveCount(), 0);
    }
}

TEST_F(FXMeshParticlesTest, FullPoolRefusesAndAFreedSlotIsReusedWherever)
{
    UFXMeshParticles* FX = Make(3);
    EXPECT_TRUE(FX->SpawnParticle(SpawnAt(FVector(0, 0, 0), 1.f)));
    EXPECT_TRUE(FX->SpawnParticle(SpawnAt(FVector(0, 0, 0), 0.1f)));
    EXPECT_TRUE(FX->SpawnParticle(SpawnAt(FVector(0, 0, 0), 1.f)));
    EXPECT_FALSE(FX->SpawnParticle(SpawnAt(FVector(0, 0, 0))));
    EXPECT_EQ(FX->GetLiveCount(), 3);
    // Slots 0, 1 and 2 were filled in turn and the cursor wrapped to 0; the refused spawn did not
    // move it.
    EXPECT_EQ(FX->NextSlot, 0);

    // The short-lived middle particle dies and its instance is hidden.
    Tick(FX, 0.2f);
    EXPECT_EQ(FX->GetLiveCount(), 2);
    EXPECT_TRUE(IsHidden(FX, 1));
    EXPECT_FALSE(IsHidden(FX, 0));

    // The next spawn finds slot 1 although the search starts at slot 0.
    EXPECT_TRUE(FX->SpawnParticle(SpawnAt(FVector(7, 0, 0))));
    EXPECT_TRUE(FX->Particles[1].bLive);
    EXPECT_EQ(FX->Particles[1].Location, FVector(7, 0, 0));
    // The cursor goes to the slot after the one filled, not one on from where the search began.
    EXPECT_EQ(FX->NextSlot, 2);
}

TEST_F(FXMeshParticlesTest, TheSlotSearchGoesRoundPastThePoolsEnd)
{
    UFXMeshParticles* FX = Make(3);
    ASSERT_TRUE(FX->SpawnParticle(SpawnAt(FVector(0, 0, 0), 0.5f)));
    ASSERT_TRUE(FX->SpawnParticle(SpawnAt(FVector(1, 0, 0), 0.1f)));
    ASSERT_TRUE(FX->SpawnParticle(SpawnAt(FVector(2, 0, 0), 5.f)));
    Tick(FX, 0.2f);
    ASSERT_TRUE(FX->SpawnParticle(SpawnAt(FVector(3, 0, 0), 5.f)));
    EXPECT_EQ(FX->Particles[1].Location, FVector(3, 0, 0));
    EXPECT_EQ(FX->NextSlot, 2);

    // Slot 0 is the only free one, behind the search's start at the live last slot.
    Tick(FX, 0.4f);
    // Slot 0 had a life of 0.5 and is now 0.6 old. The search starts at 2, finds it live, and must
    // wrap to reach 0.
    ASSERT_EQ(FX->GetLiveCount(), 2);
    ASSERT_TRUE(FX->SpawnParticle(SpawnAt(FVector(4, 0, 0), 5.f)));
    EXPECT_TRUE(FX->Particles[0].bLive);
    EXPECT_EQ(FX->Particles[0].Location, FVector(4, 0, 0));
    EXPECT_EQ(FX->NextSlot, 1);
    EXPECT_FALSE(FX->SpawnParticle(SpawnAt(FVector(5, 0, 0))));
    EXPECT_EQ(FX->GetLiveCount(), 3);
}

// One step of 0.5 s shows the order of the sums: velocity changes first and the new velocity moves
// the particle. Gravity gives -980 * 0.5 = -490, which then moves it by -490 * 0.5 = -245, from
// 100 to -145. Moving before the velocity change would leave Z at 100.
TEST_F(FXMeshParticlesTest, ParticlesMoveUnderGravityAccelerationDragAndSpin)
{
    UFXMeshParticles* FX = Make(1);
    FFXParticleSpawn Spawn = SpawnAt(FVector(0, 0, 100), 10.f);
    Spawn.Velocity = FVector(100, 0, 0);
    Spawn.Gravity = 980.f;
    Spawn.Acceleration = FVector(0, 50, 0);
    Spawn.RotationRate = FRotator(0, 90, 0);
    ASSERT_TRUE(FX->SpawnParticle(Spawn));
    Tick(FX, 0.5f);
    // A reference into the pool, so it shows the slot as it is at the time of reading.
    const FFXMeshParticle& P = FX->Particles[0];
    EXPECT_NEAR(P.Velocity.Z, -490.0, 1e-3);
    EXPECT_NEAR(P.Velocity.Y, 25.0, 1e-3);
    EXPECT_NEAR(P.Location.X, 50.0, 1e-3);
    EXPECT_NEAR(P.Location.Z, 100.0 - 245.0, 1e-3);
    EXPECT_NEAR(P.Rotation.Yaw, 45.0, 1e-3);
    EXPECT_NEAR(InstanceOf(FX, 0).GetLocation().X, 50.0, 1e-3);

    UFXMeshParticles* Dragged = Make(1);
    FFXParticleSpawn Slowed = SpawnAt(FVector(0, 0, 0), 10.f);
    Slowed.Velocity = FVector(100, 0, 0);
    Slowed.Drag = 2.f;
    ASSERT_TRUE(Dragged->SpawnParticle(Slowed));
    Tick(Dragged, 0.5f);
    // Drag is an exponential decay, exp(-2 * 0.5) here, leaving about 36.8 of 100; a linear 1 -
    // Drag * Dt would have stopped the particle dead.
    EXPECT_NEAR(Dragged->Particles[0].Velocity.X, 100.0 * std::exp(-1.0), 1e-3);
}

// A lifetime of 0 is raised to 0.01 s, so the particle survives to age 0.006 and is gone at 0.011.
TEST_F(FXMeshParticlesTest, LifetimeIsAtLeastOneHundredthOfASecond)
{
    UFXMeshParticles* FX = Make(1);
    ASSERT_TRUE(FX->SpawnParticle(SpawnAt(FVector(0, 0, 0), 0.f)));
    Tick(FX, 0.006f);
    EXPECT_EQ(FX->GetLiveCount(), 1);
    Tick(FX, 0.005f);
    EXPECT_EQ(FX->GetLiveCount(), 0);
}

// With a life of 1 s, age equals the fraction of life. Opacity is the straight fade from start to
// end times the fade-in: at 0.06 that is 0.376 * 0.5 = 0.188. Growth is spread over what remains
// after the delay: at 0.75 it is (0.75 - 0.5) / 0.5 = half way, so scale 2.
TEST_F(FXMeshParticlesTest, FadeInAndDelayedGrowthFollowTheLife)
{
    UFXMeshParticles* FX = Make(1);
    FFXParticleSpawn Spawn = SpawnAt(FVector(0, 0, 0), 1.f);
    Spawn.FadeInFraction = 0.12f;
    Spawn.StartFade = 0.4f;
    Spawn.EndFade = 0.f;
    Spawn.ScaleDelayFraction = 0.5f;
    Spawn.StartScale = FVector(1, 1, 1);
    Spawn.EndScale = FVector(3, 3, 3);
    ASSERT_TRUE(FX->SpawnParticle(Spawn));

    struct FCase
    {
        float Age;
        float Opacity;
        double Scale;
    };
    // Opacity rises over the first 12 % towards 0.4, then falls to 0; the scale waits for half the life.
    const FCase Cases[] = {{0.06f, (0.4f - 0.4f * 0.06f) * 0.5f, 1.0},
                           {0.12f, 0.4f - 0.4f * 0.12f, 1.0},
                           {0.5f, 0.2f, 1.0},
                           {0.75f, 0.1f, 2.0},
                           {0.95f, 0.02f, 2.8}};
    float Age = 0.f;
    for (const FCase& C : Cases)
    {
        // The cases hold ages since the spawn, so each tick advances by the difference and the
        // table must stay in rising order.
        Tick(FX, C.Age - Age);
        Age = C.Age;
        EXPECT_NEAR(FX->GetCustomDataValue(0, 0), C.Opacity, 1e-4) << C.Age;
        EXPECT_NEAR(InstanceOf(FX, 0).GetScale3D().X, C.Scale, 1e-4) << C.Age;
    }
}

TEST_F(FXMeshParticlesTest, AParticleStoppingAtTheFloorLiesStillUntilItDies)
{
    UFXMeshParticles* FX = Make(1);
    FFXParticleSpawn Spawn = SpawnAt(FVector(0, 0, 20), 2.f);
    Spawn.Velocity = FVector(100, 0, -100);
    Spawn.RotationRate = FRotator(0, 100, 0);
    Spawn.bStopAtFloor = true;
    Spawn.FloorZ = 0.f;
    ASSERT_TRUE(FX->SpawnParticle(Spawn));

    Tick(FX, 0.25f);
    const FFXMeshParticle& P = FX->Particles[0];
    // A fall of 100 * 0.25 = 25 from a height of 20 would end at -5, so the particle is set
    // exactly on the floor.
    ASSERT_TRUE(P.bLanded);
    EXPECT_EQ(P.Location.Z, 0.0);
    EXPECT_EQ(P.Velocity, FVector(0, 0, 0));
    // Copies are needed, as P follows the slot through the next tick.
    const FVector Rest = P.Location;
    const double RestYaw = P.Rotation.Yaw;
    Tick(FX, 1.f);
    EXPECT_EQ(P.Location, Rest);
    EXPECT_EQ(P.Rotation.Yaw, RestYaw);
    EXPECT_TRUE(P.bLive);
    // Landed particles still fade.
    EXPECT_NEAR(FX->GetCustomDataValue(0, 0), 1.f - 1.25f / 2.f, 1e-4);
}

TEST_F(FXMeshParticlesTest, MeshCopiesAreCentredOnTheParticle)
{
    UStaticMesh* Mesh = NewObject<UStaticMesh>(Owner, FName(TEXT("SM_OffCentre")));
    Mesh->SetBounds(FBox(FVector(0, -5, -5), FVector(20, 5, 5)));
    UFXMeshParticles* FX = UFXMeshParticles::CreateForMesh(Owner, Mesh, 2);
    ASSERT_NE(FX, nullptr);
    // Copies of a mesh get no tinted material and do cast shadows, unlike the particles made by
    // Create.
    EXPECT_EQ(FX->Material, nullptr);
    EXPECT_TRUE(FX->CastShadow);
    EXPECT_EQ(FX->MeshCentre, FVector(10, 0, 0));

    FFXParticleSpawn Spawn = SpawnAt(FVector(100, 0, 0), 5.f);
    Spawn.Rotation = FRotator(0, 90, 0);
    // Equal start and end scales keep the size at 2 whatever the age.
    Spawn.StartScale = Spawn.EndScale = FVector(2, 2, 2);
    ASSERT_TRUE(FX->SpawnParticle(Spawn));
    Tick(FX, 0.1f);
    // The centre is 20 units out along the rotated X axis (now Y), so the origin sits 20 back.
    const FVector Origin = InstanceOf(FX, 0).GetLocation();
    EXPECT_NEAR(Origin.X, 100.0, 1e-6);
    EXPECT_NEAR(Origin.Y, -20.0, 1e-6);
}

TEST_F(FXMeshParticlesTest, TheWorldTicksItWhileParticlesLiveAndOneFrameMore)
{
    UFXMeshParticles* FX = Make(2);
    // With steps of 0.1 s a life of 0.25 s ends in the third step, at age 0.3.
    Play.FixedDt = 0.1f;
    ASSERT_TRUE(FX->SpawnParticle(SpawnAt(FVector(0, 0, 50), 0.25f)));
    EXPECT_TRUE(FX->IsComponentTickEnabled());
    Play.Step(1);
    EXPECT_NEAR(FX->Particles[0].Age, 0.1f, 1e-5);
    EXPECT_NEAR(InstanceOf(FX, 0).GetLocation().Z, 50.0, 1e-6);

    Play.Step(2);
    EXPECT_EQ(FX->GetLiveCount(), 0);
    EXPECT_TRUE(IsHidden(FX, 0));
    // The death frame leaves the tick on for one more frame, which then switches it off.
    EXPECT_TRUE(FX->IsComponentTickEnabled());
    Play.Step(1);
    EXPECT_FALSE(FX->IsComponentTickEnabled());
    // The hidden instance keeps its place.
    EXPECT_NEAR(InstanceOf(FX, 0).GetLocation().Z, 50.0, 1e-6);
}

TEST_F(FXMeshParticlesTest, InstancesAreWrittenWhenReadAndShowTheLastSimulatedFrame)
{
    UStaticMesh* Mesh = NewObject<UStaticMesh>(Owner, FName(TEXT("SM_Lazy")));
    Mesh->SetBounds(FBox(FVector(0, -5, -5), FVector(20, 5, 5)));
    UFXMeshParticles* FX = UFXMeshParticles::CreateForMesh(Owner, Mesh, 2);
    ASSERT_NE(FX, nullptr);
    FFXParticleSpawn Moving = SpawnAt(FVector(0, 0, 0), 0.25f);
    Moving.Velocity = FVector(100, 0, 0);
    Moving.RotationRate = FRotator(0, 90, 0);
    Moving.StartScale = FVector(1, 1, 1);
    Moving.EndScale = FVector(2, 2, 2);
    ASSERT_TRUE(FX->SpawnParticle(Moving));

    // Ten frames that nothing looks at leave the instances as they were: headless frames pay for no transform.
    for (int32 I = 0; I < 10; ++I)
        Tick(FX, 0.02f);
    // Reads the stored data directly, since InstanceOf would trigger the very write that must not
    // have happened yet.
    EXPECT_LT(FX->PerInstanceSMData[0].Transform.GetScale3D().X, 0.001);
    // Read, they show the particle as it stands (centre of the mesh's bounds on the particle, scale 1.8).
    FTransform Shown = InstanceOf(FX, 0);
    EXPECT_NEAR(Shown.GetScale3D().X, 1.8, 1e-4);
    EXPECT_NEAR(FX->GetCustomDataValue(0, 0), 1.f - 0.2f / 0.25f, 1e-4);
    EXPECT_NEAR(Shown.GetRotation().Rotator().Yaw, 18.0, 1e-3);

    // It dies with nobody looking: hidden where its last simulated frame (age 0.24, x = 24) put it.
    for (int32 I = 0; I < 3; ++I)
        Tick(FX, 0.02f);
    // The three ticks reach ages 0.22, 0.24 and 0.26; the last one passes the life of 0.25, so
    // 0.24 is the final state that was simulated alive.
    ASSERT_EQ(FX->GetLiveCount(), 0);
    EXPECT_TRUE(IsHidden(FX, 0));
    const double LastScale = 1.0 + 0.24 / 0.25;
    const double Yaw = FMath::DegreesToRadians(0.24 * 90.0);
    const FTransform Last = InstanceOf(FX, 0);
    // The mesh centre lies 10 units along X, scaled by 1.96 to 19.6 and turned by 21.6 degrees.
    // Taking that from the particle at (24, 0) gives an origin near (5.78, -7.22).
    EXPECT_NEAR(Last.GetLocation().X, 24.0 - std::cos(Yaw) * 10.0 * LastScale, 1e-3);
    EXPECT_NEAR(Last.GetLocation().Y, -std::sin(Yaw) * 10.0 * LastScale, 1e-3);

    // A particle spawned since the last frame is not shown before its first frame.
    FFXParticleSpawn Still = SpawnAt(FVector(500, 0, 0), 1.f);
    Still.StartScale = Still.EndScale = FVector(1, 1, 1);
    ASSERT_TRUE(FX->SpawnParticle(Still));
    // Slot 0 is free again, but the search goes on from the cursor, which the first spawn left at
    // 1.
    ASSERT_TRUE(FX->Particles[1].bLive);
    EXPECT_TRUE(IsHidden(FX, 1));
    Tick(FX, 0.02f);
    EXPECT_FALSE(IsHidden(FX, 1));
    EXPECT_NEAR(InstanceOf(FX, 1).GetLocation().X, 500.0 - 10.0, 1e-6);
}

TEST_F(FXMeshParticlesTest, WithoutRenderingParticlesOnlyAgeButLiveAndDieAsWhenDrawn)
{
    // The rendering flag belongs to the whole process, so it is turned back on when the scope
    // ends, even if a failed assertion leaves early.
    struct FNoRendering
    {
        FNoRendering() { FApp::SetCanEverRender(false); }
        ~FNoRendering() { FApp::SetCanEverRender(true); }
    };
    UFXMeshParticles* Drawn = Make(4);
    UFXMeshParticles* Headless = Make(4);
    // Lifetimes chosen so that deaths come out of spawn order and two fall in one frame.
    const float Lifetimes[] = {0.35f, 0.15f, 0.55f, 0.15f, 0.25f, 0.6f};
    // Both pools get the same spawn and must agree on accepting it. The velocity and gravity
    // matter: they would carry a simulated particle away from its spawn point.
    auto Spawn = [&](int32 Index) {
        FFXParticleSpawn S = SpawnAt(FVector(10.0 * Index, 0, 100), Lifetimes[Index]);
        S.Velocity = FVector(0, 0, 300);
        S.Gravity = 980.f;
        EXPECT_EQ(Drawn->SpawnParticle(S), Headless->SpawnParticle(S)) << Index;
    };
    for (int32 Index = 0; Index < 4; ++Index)
        Spawn(Index);
    // The sixth particle, spawned after frame 2 with a life of 0.6, is the last to go. Twelve
    // frames leave time for its death and for the extra tick that switches ticking off.
    for (int32 Frame = 0; Frame < 12; ++Frame)
    {
        Tick(Drawn, 0.1f);
        {
            // Only the headless tick runs with rendering off; spawning and the checks below run
            // with it on.
            FNoRendering NoRendering;
            Tick(Headless, 0.1f);
        }
        // Freed slots take the later particles in both.
        if (Frame == 1)
            Spawn(4);
        if (Frame == 2)
            Spawn(5);
        ASSERT_EQ(Headless->GetLiveCount(), Drawn->GetLiveCount()) << "frame " << Frame;
        EXPECT_EQ(Headless->IsComponentTickEnabled(), Drawn->IsComponentTickEnabled()) << "frame " << Frame;
        for (int32 Slot = 0; Slot < 4; ++Slot)
        {
            const FFXMeshParticle& H = Headless->Particles[Slot];
            const FFXMeshParticle& D = Drawn->Particles[Slot];
            EXPECT_EQ(H.bLive, D.bLive) << "frame " << Frame << " slot " << Slot;
            // Exact equality is right, as both pools add up the same steps in the same order.
            EXPECT_EQ(H.Age, D.Age) << "frame " << Frame << " slot " << Slot;
            EXPECT_EQ(IsHidden(Headless, Slot), IsHidden(Drawn, Slot)) << "frame " << Frame << " slot " << Slot;
            // Unmoved: where it was spawned.
            EXPECT_EQ(H.Location, H.Spawn.Location) << "frame " << Frame << " slot " << Slot;
        }
    }
    EXPECT_EQ(Headless->GetLiveCount(), 0);
    EXPECT_FALSE(Headless->IsComponentTickEnabled());
}

// Guards the case where a slot has a new particle that was never shown: its death must not
// overwrite the instance with a place at which nothing appeared.
TEST_F(FXMeshParticlesTest, WithoutRenderingAParticleDeadInItsFirstFrameLeavesItsSlotShowingWhatItShowed)
{
    UFXMeshParticles* Drawn = Make(1);
    UFXMeshParticles* Headless = Make(1);
    auto Spawn = [&](const FVector& Location, float Lifetime) {
        FFXParticleSpawn S = SpawnAt(Location, Lifetime);
        S.StartScale = FVector(1, 1, 1);
        S.EndScale = FVector(2, 2, 2);
        ASSERT_TRUE(Drawn->SpawnParticle(S));
        ASSERT_TRUE(Headless->SpawnParticle(S));
    };
    // Both pools get the same step, with rendering off for the second one alone.
    auto Step = [&]() {
        Tick(Drawn, 0.1f);
        FApp::SetCanEverRender(false);
        Tick(Headless, 0.1f);
        FApp::SetCanEverRender(true);
    };
    // Still particles: drawn or not, the instances must read the same.
    auto ExpectShown = [&](const FVector& Location, bool bHidden, const char* What) {
        for (const UFXMeshParticles* FX : {Drawn, Headless})
        {
            EXPECT_EQ(IsHidden(FX, 0), bHidden) << What;
            EXPECT_NEAR(InstanceOf(FX, 0).GetLocation().X, Location.X, 1e-6) << What;
        }
        // Compares the full transforms, so scale and rotation must match as well as the place, for
        // hidden instances too.
        EXPECT_TRUE(InstanceOf(Headless, 0).Equals(InstanceOf(Drawn, 0), 1e-9)) << What;
    };

    // The first particle is shown once, then dies unread.
    Spawn(FVector(10, 0, 0), 0.25f);
    Step();
    ExpectShown(FVector(10, 0, 0), false, "the first particle");
    // No read comes between these steps: the particle passes 0.2 and dies at 0.3 with its last
    // state still unwritten.
    Step();
    Step();
    ASSERT_EQ(Headless->GetLiveCount(), 0);

    // The next dies in its first frame: the slot still shows the first one's last place, hidden.
    Spawn(FVector(100, 0, 0), 0.05f);
    // A life of 0.05 ends inside the first step of 0.1, so X stays at 10 and never becomes 100.
    Step();
    ASSERT_EQ(Headless->GetLiveCount(), 0);
    ExpectShown(FVector(10, 0, 0), true, "died in its first frame after an unread death");

    // Again with the slot's instance written meanwhile.
    Spawn(FVector(200, 0, 0), 0.05f);
    // The check before this spawn has already written the instance, so the old place must now
    // survive without a pending write to supply it.
    Step();
    ExpectShown(FVector(10, 0, 0), true, "died in its first frame after a read");

    // One that lives through its first frame is shown from then on.
    Spawn(FVector(300, 0, 0), 1.f);
    Step();
    ExpectShown(FVector(300, 0, 0), false, "lives through its first frame");
}
