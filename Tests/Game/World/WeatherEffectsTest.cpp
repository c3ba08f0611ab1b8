/*
 * Drives the weather's particle effects by hand and reads the result out of their pools. The
 * fixture opens a level with one floor, fetches the weather subsystem and spawns an effects actor;
 * a test then writes amounts such as RainAmount straight into the subsystem and calls
 * UpdateEffects with a time step of its choosing. Where counts must start from nothing, a test
 * spawns a fresh actor, because fractions and live particles carry over between updates. The last
 * test instead steps the world and lets the weather run its own effects actor.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/Object/ContentLoaders.h"
#include "Engine/Render/StaticMesh.h"
#include "Engine/Render/StaticMeshActor.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/WeatherEffectsActor.h"
#include "Kelpmoor/World/WeatherSettings.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Support/PlayTest.h"

namespace {
// A bare level with a floor whose top is at height 0; the effects actor is driven by hand with a camera
// 300 cm above the floor looking along +X, and the weather's amounts are set by each test.
class WeatherEffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        // A fixed seed makes the random placements repeat from run to run, so the share checks on
        // them cannot pass or fail by luck.
        FMath::RandInit(7);
        Play.OpenBuiltLevel([](UWorld& World) {
            AStaticMeshActor* Floor = World.SpawnActor<AStaticMeshActor>(FVector(0, 0, -50), FRotator(0, 0, 0));
            Floor->GetStaticMeshComponent()->SetStaticMesh(
                LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
            // The cube is 100 cm a side, so this scale reaches 15000 cm from the centre along X
            // and Y; a camera at X = 100000 is well past the edge.
            Floor->SetActorScale3D(FVector(300, 300, 1));
        });
        Play.Step(1);
        Weather = UWeatherSubsystem::Get(Play.World());
        ASSERT_NE(Weather, nullptr);
        Effects = AWeatherEffectsActor::SpawnIn(Play.World());
        ASSERT_NE(Effects, nullptr);
    }

    void Update(float DeltaTime) { Effects->UpdateEffects(*Weather, DeltaTime, Camera, FRotator(0, 0, 0)); }

    // The pointers lead into the pool's own array, so use them before anything changes its slots.
    static TArray<const FFXMeshParticle*> Live(const UFXMeshParticles* Pool)
    {
        TArray<const FFXMeshParticle*> Result;
        for (const FFXMeshParticle& Particle : Pool->Particles)
            if (Particle.bLive)
                Result.Add(&Particle);
        return Result;
    }

    FPlayTest Play;
    UWeatherSubsystem* Weather = nullptr;
    AWeatherEffectsActor* Effects = nullptr;
    FVector Camera = FVector(0, 0, 300);
};
} // namespace

TEST_F(WeatherEffectsTest, PoolsAreSizedFromTheSettingsWithAtLeastOneSlot)
{
    EXPECT_EQ(Effects->Rain->GetPoolSize(), 700);
    EXPECT_EQ(Effects->Splashes->GetPoolSize(), 120);
    EXPECT_EQ(Effects->Spray->GetPoolSize(), 220);
    EXPECT_EQ(Effects->Debris->GetPoolSize(), 90);
    EXPECT_EQ(Effects->Snow->GetPoolSize(), 650);

    // The settings object is shared by the whole process, so the old values go back right after
    // the spawn that reads them. Both 0 and the negative count must still give one slot.
    UWeatherSettings* Config = GetMutableDefault<UWeatherSettings>();
    const int32 RainDrops = Config->RainDrops, WindDebris = Config->WindDebris, SnowFlakes = Config->SnowFlakes;
    Config->RainDrops = 0;
    Config->WindDebris = 0;
    Config->SnowFlakes = -5;
    AWeatherEffectsActor* Empty = AWeatherEffectsActor::SpawnIn(Play.World());
    Config->RainDrops = RainDrops;
    Config->WindDebris = WindDebris;
    Config->SnowFlakes = SnowFlakes;
    EXPECT_EQ(Empty->Rain->GetPoolSize(), 1);
    EXPECT_EQ(Empty->Debris->GetPoolSize(), 1);
    EXPECT_EQ(Empty->Snow->GetPoolSize(), 1);
}

TEST_F(WeatherEffectsTest, GroundIsTracedUnderTheCameraOrAssumedBelowIt)
{
    Update(0.f);
    EXPECT_NEAR(Effects->GroundHeight, 0.f, 1.f);
    // Beyond the floor the trace finds nothing: the ground is taken 3 m under the camera, but only at
    // the next half-second trace.
    Camera = FVector(100000, 0, 500);
    // 0.2 s is short of the half-second interval, so the old height stands; the 0.3 s after it
    // completes the interval and gives 500 - 300 = 200.
    Update(0.2f);
    EXPECT_NEAR(Effects->GroundHeight, 0.f, 1.f);
    Update(0.3f);
    EXPECT_FLOAT_EQ(Effects->GroundHeight, 200.f);
}

TEST_F(WeatherEffectsTest, RainFillsTheSkyAheadOfTheCameraInProportionToTheAmount)
{
    // Ceiling 1200 above ground: 0.923 s of fall, so full rain spawns 700 / 0.923 = 758 streaks a second.
    struct FCase
    {
        float Amount;
        int32 Streaks;
        int32 Splashes;
    };
    // Half a second at full rain is 379.2 streaks, cut to 379; at 0.5 it is 189.6, cut to 189. An
    // amount of 0.01 would still come to 3 streaks in proportion, so the expected 0 shows that a
    // mere trace counts as no rain.
    for (const FCase& Case : {FCase{0.f, 0, 0}, FCase{0.01f, 0, 0}, FCase{0.5f, 189, 33}, FCase{1.f, 379, 66}})
    {
        SCOPED_TRACE(Case.Amount);
        AWeatherEffectsActor* Fresh = AWeatherEffectsActor::SpawnIn(Play.World());
        Weather->RainAmount = Case.Amount;
        Fresh->UpdateEffects(*Weather, 0.5f, Camera, FRotator(0, 0, 0));
        EXPECT_EQ(Fresh->Rain->GetLiveCount(), Case.Streaks);
        // Three particles per splash: a ring and two droplets.
        EXPECT_EQ(Fresh->Splashes->GetLiveCount(), Case.Splashes);
        // The checks after the loop read the last actor, so the full-rain case has to stay last.
        Effects = Fresh;
    }

    int32 Ahead = 0;
    const TArray<const FFXMeshParticle*> Streaks = Live(Effects->Rain);
    for (const FFXMeshParticle* Streak : Streaks)
    {
        const FFXParticleSpawn& Spawn = Streak->Spawn;
        EXPECT_GE(Spawn.Location.Z, 1200.0 - 400.0 - 0.01);
        EXPECT_LE(Spawn.Location.Z, 1200.0 + 0.01);
        // A streak lives just long enough to reach the ground at height 0: from 1200 cm at 1300
        // cm/s that is 0.923 s, from 800 cm 0.615 s.
        EXPECT_NEAR(Spawn.Lifetime, Spawn.Location.Z / 1300.0, 1e-3);
        EXPECT_DOUBLE_EQ(Spawn.Velocity.Z, -1300.0);
        Ahead += Spawn.Location.X > Camera.X ? 1 : 0;
    }
    // Three in four are placed ahead, and half of the rest fall ahead as well.
    EXPECT_GT(Ahead, Streaks.Num() * 8 / 10);
    for (const FFXMeshParticle* Splash : Live(Effects->Splashes))
        EXPECT_NEAR(Splash->Spawn.Location.Z, 3.0, 1e-3);
}

TEST_F(WeatherEffectsTest, SpawnCountsKeepTheFractionBetweenFrames)
{
    // With the wind along +Y and the camera at Y = 0, upwind is the negative Y side.
    Weather->WindAmount = 1.f;
    Weather->WindDirection = FVector(0, 1, 0);
    // 30 debris pieces a second: 1/16 s frames give 1.875 each, so 16 frames make exactly 30.
    for (int32 Frame = 0; Frame < 16; ++Frame)
        Update(0.0625f);
    // Dropping the fraction each frame would leave one piece a frame, 16 in all. A sixteenth of a
    // second is exact in binary, so the sum reaches 30 without rounding error.
    EXPECT_EQ(Effects->Debris->GetLiveCount(), 30);
    for (const FFXMeshParticle* Piece : Live(Effects->Debris))
    {
        // Blown in from upwind, towards and past the camera.
        EXPECT_LE(Piece->Spawn.Location.Y, -1500.0 + 0.01);
        EXPECT_GE(Piece->Spawn.Location.Y, -2500.0 - 0.01);
        EXPECT_GT(Piece->Spawn.Velocity.Y, 899.0);
    }
}

TEST_F(WeatherEffectsTest, SnowflakesSettleOnTheTracedGroundAndStay)
{
    Weather->SnowAmount = 1.f;
    Update(1.f);
    ASSERT_GT(Effects->Snow->GetLiveCount(), 0);
    for (const FFXMeshParticle* Flake : Live(Effects->Snow))
    {
        EXPECT_TRUE(Flake->Spawn.bStopAtFloor);
        EXPECT_NEAR(Flake->Spawn.FloorZ, 2.f, 1.f);
    }
    Weather->SnowAmount = 0.f;
    // Update is not called again, so no new flakes come from this actor; stepping the world is
    // what moves those already in the air down to their floor.
    Play.StepSeconds(6.0);
    int32 Landed = 0;
    for (const FFXMeshParticle* Flake : Live(Effects->Snow))
    {
        if (!Flake->bLanded)
            continue;
        ++Landed;
        EXPECT_NEAR(Flake->Location.Z, Flake->Spawn.FloorZ, 1.0);
    }
    // Without this count the loop would also pass if no flake had landed at all.
    EXPECT_GT(Landed, 0);
}

TEST_F(WeatherEffectsTest, WetRoadSprayComesOffTheTrailingWheelsAboveTheMinimumSpeed)
{
    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>(FVector(0, 0, 100));
    Play.PlayerController()->Possess(Van);
    Weather->Wetness = 1.f;
    FVector Origin;
    FVector Extent;
    // The centre of the van's bounds is the dividing point between its front and its back in the
    // checks below.
    Van->GetActorBounds(true, Origin, Extent);

    struct FCase
    {
        const char* Name;
        double SpeedCmS;
        bool bSpray;
    };
    // 12 mph = 536 cm/s.
    for (const FCase& Case : {FCase{"parked", 0.0, false}, FCase{"crawling", 500.0, false},
                              FCase{"driving", 1500.0, true}, FCase{"reversing", -1500.0, true}})
    {
        SCOPED_TRACE(Case.Name);
        AWeatherEffectsActor* Fresh = AWeatherEffectsActor::SpawnIn(Play.World());
        // The driving model measures the body's speed on its next frame.
        Van->GetVanMesh()->SetEnableGravity(false);
        Van->GetVanMesh()->SetPhysicsLinearVelocity(Van->GetActorForwardVector() * Case.SpeedCmS);
        Play.Step(1);
        Fresh->UpdateEffects(*Weather, 0.5f, Camera, FRotator(0, 0, 0));
        const TArray<const FFXMeshParticle*> Drops = Live(Fresh->Spray);
        EXPECT_EQ(Drops.Num() > 0, Case.bSpray);
        for (const FFXMeshParticle* Drop : Drops)
        {
            // Behind the van going forward, in front of it reversing, and thrown back against the motion.
            const double Along = FVector::DotProduct(Drop->Spawn.Location - Origin, Van->GetActorForwardVector());
            // Multiplying by the signed speed lets one check serve both directions: going forward,
            // Along is negative and the speed positive; reversing, the signs swap, and the product
            // is below zero either way. The two slow cases have no drops to check.
            EXPECT_LT(Along * Case.SpeedCmS, 0.0);
            EXPECT_LT(FVector::DotProduct(Drop->Spawn.Velocity, Van->GetActorForwardVector()) * Case.SpeedCmS, 0.0);
        }
    }

    AWeatherEffectsActor* Dry = AWeatherEffectsActor::SpawnIn(Play.World());
    // The world is not stepped after the reversing case, so the van still counts as fast enough
    // and only the lower wetness can hold the spray back.
    Weather->Wetness = 0.2f;
    Dry->UpdateEffects(*Weather, 0.5f, Camera, FRotator(0, 0, 0));
    EXPECT_EQ(Dry->Spray->GetLiveCount(), 0);
}

TEST_F(WeatherEffectsTest, TheWeatherTickRainsAroundThePlayersCamera)
{
    Play.PlayerController()->Possess(Play.Spawn<APawn>(FVector(0, 0, 100)));
    Weather->SetWeather(EWeatherType::Rain, false);
    // The amount is set directly so the test need not wait for the rain to blend in. The pawn
    // possessed above is needed because the weather does not run without one.
    Weather->RainAmount = 1.f;
    Play.Step(2);
    AWeatherEffectsActor* Spawned = Weather->EffectsActor.Get();
    ASSERT_NE(Spawned, nullptr);
    EXPECT_GT(Spawned->Rain->GetLiveCount(), 0);
    EXPECT_EQ(Spawned->Snow->GetLiveCount(), 0);
}
