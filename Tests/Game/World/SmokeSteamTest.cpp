/*
 * Places chimneys, bonfires and cooling towers in a play world, lets time pass in steps, and reads
 * puff counts, colours and output level straight from the actors' fields. OpenWith sets an actor's
 * properties while the level is being built, so begin play already sees them; towers added to a
 * running level get the same chance through deferred spawning. The clock that OpenWith can add
 * does not tick, so an hour written to TimeOfDay holds while particles age. Region, production and
 * weather state is changed directly on the subsystems, and the tower is then stepped or asked for
 * its new value.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerCameraManager.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Framework/FXMeshParticles.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/World/ChimneySmoke.h"
#include "Kelpmoor/World/CoolingTowerSteam.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Support/PlayTest.h"

namespace {
// A bare level with the player's camera at the origin; each test places its chimney or tower there (or
// farther away) before play begins.
class SmokeSteamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        // With a fixed seed, FMath's random draws repeat from run to run, so random start phases
        // and lifetimes do not make the counts wander.
        FMath::RandInit(11);
    }

    // Spawns the optional clock before the actor and calls Configure inside the level builder, so
    // the actor begins play with both the clock and the test's values in place. Values that are
    // used at begin play must be set in Configure; setting them on the returned pointer is too
    // late.
    template <typename T>
    T* OpenWith(TFunction<void(T&)> Configure, bool bWithClock = false, const FVector& Location = FVector(0, 0, 0))
    {
        T* Actor = nullptr;
        Play.OpenBuiltLevel([&](UWorld& World) {
            if (bWithClock)
                Clock = World.SpawnActor<ADayNightCycleManager>();
            Actor = World.SpawnActor<T>(Location, FRotator(0, 0, 0));
            Configure(*Actor);
        });
        // Once its tick is off, the clock keeps the hour that the test writes, however long the
        // level is stepped.
        if (Clock)
            Clock->SetActorTickEnabled(false);
        return Actor;
    }

    FPlayTest Play;
    ADayNightCycleManager* Clock = nullptr;
};
} // namespace

TEST_F(SmokeSteamTest, PoolsAreSizedForASteadyStream)
{
    AChimneySmoke* Chimney = OpenWith<AChimneySmoke>([](AChimneySmoke&) {});
    ASSERT_NE(Chimney->Smoke, nullptr);
    EXPECT_EQ(Chimney->Smoke->GetPoolSize(), 11);
    EXPECT_EQ(Chimney->Embers, nullptr);

    ACoolingTowerSteam* Tower = Play.Spawn<ACoolingTowerSteam>();
    ASSERT_NE(Tower->Plume, nullptr);
    EXPECT_EQ(Tower->Plume->GetPoolSize(), 42);
    EXPECT_EQ(Tower->Plume->InstanceEndCullDistance, 0);

    // The level is already playing, so a plain spawn would begin play before bOperating could be
    // cleared. Deferred spawning holds begin play back until FinishSpawning; a tower that is not
    // operating then builds no plume and leaves its tick off.
    ACoolingTowerSteam* Idle =
        Play.World()->SpawnActorDeferred<ACoolingTowerSteam>(ACoolingTowerSteam::StaticClass(), FTransform::Identity);
    Idle->bOperating = false;
    Idle->FinishSpawning(FTransform::Identity);
    EXPECT_EQ(Idle->Plume, nullptr);
    EXPECT_FALSE(Idle->IsActorTickEnabled());
}

// The rate of 5 set here comes through unchanged, while the sizes, the all-day flag and the colour
// come from the bonfire setting.
TEST_F(SmokeSteamTest, ABonfireBurnsDenseGreySmokeAllDayAndThrowsEmbers)
{
    AChimneySmoke* Bonfire = OpenWith<AChimneySmoke>(
        [](AChimneySmoke& Fire) {
            Fire.bIsBonfire = true;
            Fire.PuffsPerSecond = 5.f;
            // Red is far from the bonfire's grey, so the colour check below shows that the given
            // colour really was replaced.
            Fire.PuffColor = FLinearColor(1, 0, 0, 1);
        },
        true);
    // An ordinary chimney falls to a quarter of its rate at noon. Thinned like that, 5 a second
    // would make about 0.9 puffs in 0.75 s, well outside the 3 to 5 accepted below.
    Clock->TimeOfDay = 12.f;
    EXPECT_FLOAT_EQ(Bonfire->PuffsPerSecond, 5.f);
    EXPECT_FLOAT_EQ(Bonfire->StartSize, 0.6f);
    EXPECT_FLOAT_EQ(Bonfire->EndSize, 3.2f);
    EXPECT_TRUE(Bonfire->bSmokeAllDay);
    EXPECT_EQ(Bonfire->PuffColor, FLinearColor(0.42f, 0.41f, 0.4f, 1.0f));
    EXPECT_EQ(Bonfire->Smoke->GetPoolSize(), 39);
    ASSERT_NE(Bonfire->Embers, nullptr);
    EXPECT_EQ(Bonfire->Embers->GetPoolSize(), 24);

    // Embers live at least 0.8 s, so none has died yet after 0.75 s: 6 a second makes 4.
    Play.StepSeconds(0.75);
    EXPECT_NEAR(Bonfire->Embers->GetLiveCount(), 4, 1);
    // Midday does not thin a bonfire: 5 a second (with a random start phase).
    EXPECT_NEAR(Bonfire->Smoke->GetLiveCount(), 4, 1);
}

TEST_F(SmokeSteamTest, AChimneyThinsAtMiddayAndStopsWhenTheCameraIsFar)
{
    struct FCase
    {
        float Hour;
        FVector Location;
        // Live puffs expected after 20 s, give or take one. The far case uses 9:00, an hour at
        // full rate, so its zero can only come from the distance.
        int32 Puffs;
    };
    // 0.9 puffs a second for 20 s: 18 at full rate, 4.5 at a quarter.
    for (const FCase& Case : {FCase{9.f, FVector(0, 0, 0), 18}, FCase{12.f, FVector(0, 0, 0), 5},
                              FCase{16.f, FVector(0, 0, 0), 18}, FCase{9.f, FVector(20000, 0, 0), 0}})
    {
        SCOPED_TRACE(Case.Hour);
        Clock = nullptr;
        // A life of 100 s outlasts the 20 s step, so no puff dies and the live count equals the
        // number emitted.
        AChimneySmoke* Chimney =
            OpenWith<AChimneySmoke>([](AChimneySmoke& Smoke) { Smoke.PuffLifeSeconds = 100.f; }, true, Case.Location);
        Clock->TimeOfDay = Case.Hour;
        Play.StepSeconds(20.0);
        EXPECT_NEAR(Chimney->Smoke->GetLiveCount(), Case.Puffs, 1);
    }
}

TEST_F(SmokeSteamTest, SteamColourFollowsTheTimeOfDay)
{
    struct FCase
    {
        float Hour;
        float Day;
        float Dusk;
    };
    // At 18:00 the sun sits on the horizon: a dusk weight of 0.8 x (1 - 0.08 / 0.22).
    for (const FCase& Case :
         {FCase{12.f, 1.f, 0.f}, FCase{0.f, 0.f, 0.f}, FCase{18.f, 0.198f, 0.509f}, FCase{6.f, 0.198f, 0.509f}})
    {
        SCOPED_TRACE(Case.Hour);
        // Both weights start at -1, which no case expects, so an output left unwritten fails the
        // check.
        float Day = -1.f;
        float Dusk = -1.f;
        ACoolingTowerSteam::GetDayAndDuskWeights(Case.Hour, Day, Dusk);
        EXPECT_NEAR(Day, Case.Day, 0.002f);
        EXPECT_NEAR(Dusk, Case.Dusk, 0.002f);
    }

    ACoolingTowerSteam* Tower = OpenWith<ACoolingTowerSteam>([](ACoolingTowerSteam&) {}, true);
    Clock->TimeOfDay = 0.f;
    // At midnight the day and dusk weights are both 0, which leaves the night colour exactly as it
    // is.
    EXPECT_EQ(Tower->ComputeSteamColor(), Tower->NightColor);
    // Rain greys the steam by up to 22 %.
    Clock->TimeOfDay = 12.f;
    UWeatherSubsystem::Get(Play.World())->RainAmount = 1.f;
    const FLinearColor Rainy = Tower->ComputeSteamColor();
    // Full rain at noon takes 22 % off the red of 0.92: 0.92 x 0.78 = 0.7176. Alpha is not greyed
    // and stays at 1.
    EXPECT_NEAR(Rainy.R, 0.92f * 0.78f, 1e-4f);
    EXPECT_FLOAT_EQ(Rainy.A, 1.f);
}

TEST_F(SmokeSteamTest, ARunningTowerStartsWithAFullStandingPlume)
{
    ACoolingTowerSteam* Tower = OpenWith<ACoolingTowerSteam>([](ACoolingTowerSteam&) {});
    EXPECT_FLOAT_EQ(Tower->Level, 1.f);
    // One puff every 2 s of a 32 s life, less the few too old to keep.
    EXPECT_GE(Tower->Plume->GetLiveCount(), 12);
    // No time has been stepped, so these puffs were made at begin play. Spawn.Location is where a
    // puff starts; a height above 5000 shows that the plume was laid out up the column and not
    // heaped at the rim.
    double Highest = 0.0;
    for (const FFXMeshParticle& Puff : Tower->Plume->Particles)
        if (Puff.bLive)
            Highest = FMath::Max(Highest, Puff.Spawn.Location.Z);
    EXPECT_GT(Highest, 5000.0);

    ACoolingTowerSteam* Cold =
        Play.World()->SpawnActorDeferred<ACoolingTowerSteam>(ACoolingTowerSteam::StaticClass(), FTransform::Identity);
    Cold->bPrewarm = false;
    Cold->FinishSpawning(FTransform::Identity);
    EXPECT_EQ(Cold->Plume->GetLiveCount(), 0);
}

TEST_F(SmokeSteamTest, HighWindShortensAndFadesThePuffs)
{
    // Prewarmed puffs would be made while the level opens, before the wind is set, and would keep
    // their calm-weather lifetimes. Without them, each puff checked below was emitted in the wind.
    ACoolingTowerSteam* Tower = OpenWith<ACoolingTowerSteam>([](ACoolingTowerSteam& Steam) { Steam.bPrewarm = false; });
    UWeatherSubsystem* Weather = UWeatherSubsystem::Get(Play.World());
    Weather->SetWeather(EWeatherType::HighWind, false);
    Weather->WindAmount = 1.f;
    Weather->WindDirection = FVector(0, -1, 0);
    Play.StepSeconds(8.0);
    int32 Puffs = 0;
    for (const FFXMeshParticle& Puff : Tower->Plume->Particles)
    {
        if (!Puff.bLive || Puff.Spawn.Location.Z < 0.0)
            continue; // rim wisps start below the rim
        ++Puffs;
        // The longest life is 32 s plus 15 % spread, cut to 55 % by full wind: 32 x 1.15 x 0.55 =
        // 20.24 s. The starting fade is capped in the same way at 0.85 x 0.7 = 0.595.
        EXPECT_LE(Puff.Spawn.Lifetime, 32.f * 1.15f * 0.55f + 1e-3f);
        EXPECT_LE(Puff.Spawn.StartFade, 0.85f * 0.7f + 1e-4f);
        EXPECT_LT(Puff.Spawn.Acceleration.Y, 0.0);
    }
    // Guards against an empty pass: with no live puff above the rim, the loop would have checked
    // nothing.
    EXPECT_GT(Puffs, 0);
}

TEST_F(SmokeSteamTest, SteamFollowsThePowerOfItsProject)
{
    const FName Project(TEXT("SteamTestPlant"));
    URegionSubsystem* Regions = Play.GameInstance()->GetSubsystem<URegionSubsystem>();
    ASSERT_NE(Regions, nullptr);
    // Region state lives in the game instance, so it can be prepared before the level opens. The
    // tower then finds the repair at begin play, as the checks right after OpenWith show.
    Regions->SetProjectRestored(Project, false);
    Regions->StartProjectRepair(Project, 1.e6f);

    ACoolingTowerSteam* Tower = OpenWith<ACoolingTowerSteam>([&](ACoolingTowerSteam& Steam) {
        Steam.ProjectId = Project;
        Steam.RepairingLevel = 0.3f;
        Steam.StartDelaySeconds = 10.f;
    });
    EXPECT_EQ(Tower->CachedStage, ERestorationStage::Repairing);
    EXPECT_FLOAT_EQ(Tower->Level, 0.3f);
    Play.StepSeconds(2.0);
    EXPECT_NEAR(Tower->Level, 0.3f, 1e-4f);

    // Online: the delay holds the target at 0, so the repair glow dies away at 0.1 a second first...
    Regions->SetProjectRestored(Project, true);
    // Falling from 0.3 at 0.1 a second gives about 0.15 after 1.5 s; the bounds of 0.1 and 0.25
    // leave room for the moment the tower takes to notice the change.
    Play.StepSeconds(1.5);
    EXPECT_LT(Tower->Level, 0.25f);
    EXPECT_GT(Tower->Level, 0.1f);
    // That makes 8.5 s in all: long enough to lose the whole 0.3, yet still inside the 10 s start
    // delay.
    Play.StepSeconds(7.0);
    EXPECT_FLOAT_EQ(Tower->Level, 0.f);
    // ...then the tower spins up to full over 45 s.
    Play.StepSeconds(2.0 + 22.5);
    // The first 2 s use up the rest of the delay, then 22.5 s of a 45 s ramp give 0.5. The
    // tolerance of 0.03 is worth 1.35 s of ramp.
    EXPECT_NEAR(Tower->Level, 0.5f, 0.03f);
    Play.StepSeconds(25.0);
    EXPECT_FLOAT_EQ(Tower->Level, 1.f);

    Regions->SetProjectRestored(Project, false);
}

TEST_F(SmokeSteamTest, SteamFollowsTheJobsOfItsProductionSite)
{
    const FName Site(TEXT("SteamTestSite"));
    UProductionSubsystem* Production = Play.GameInstance()->GetSubsystem<UProductionSubsystem>();
    ASSERT_NE(Production, nullptr);
    ACoolingTowerSteam* Tower = OpenWith<ACoolingTowerSteam>([&](ACoolingTowerSteam& Steam) {
        // Both ids are set on purpose: the site decides the level, and the project id has no say.
        Steam.ProductionSiteId = Site;
        Steam.ProjectId = FName(TEXT("Ignored"));
    });
    // Not owned: cold.
    EXPECT_FLOAT_EQ(Tower->Level, 0.f);
    EXPECT_EQ(Tower->Plume->GetLiveCount(), 0);

    FProductionSiteState Owned;
    Owned.SiteId = Site;
    // The site goes straight into the subsystem's data with no call to the tower, which has to
    // find it by looking again. The job below is added the same way.
    Production->Data.Sites.Add(Owned);
    Play.StepSeconds(10.0);
    // Idle: the ramp stops at the idle level.
    EXPECT_FLOAT_EQ(Tower->SiteLevel, 0.12f);
    EXPECT_FLOAT_EQ(Tower->Level, 0.12f);

    FProductionJob Job;
    Job.SiteId = Site;
    // With 600 s to run, the job cannot finish during the steps that follow.
    Job.TotalSeconds = Job.RemainingSeconds = 600.f;
    Production->Data.Jobs.Add(Job);
    Play.StepSeconds(1.2);
    // SiteLevel is the target and jumps to 1 as soon as the job is seen; Level only ramps towards
    // it, so it is merely expected to have left 0.12.
    EXPECT_FLOAT_EQ(Tower->SiteLevel, 1.f);
    EXPECT_GT(Tower->Level, 0.12f);
}

TEST_F(SmokeSteamTest, TheTownHasASmokingChimneyAndASteamingTower)
{
    UWorld* World = Play.OpenLevel(TEXT("L_World"));
    ASSERT_NE(World, nullptr);
    Play.Step(2);
    int32 Chimneys = 0;
    int32 Towers = 0;
    for (TActorIterator<AChimneySmoke> It(World); It; ++It)
        Chimneys += (*It)->Smoke ? 1 : 0;
    for (TActorIterator<ACoolingTowerSteam> It(World); It; ++It)
    {
        ++Towers;
        ASSERT_NE((*It)->Plume, nullptr);
        // Two frames are too few to build a plume from nothing, so the placed towers must have
        // started with one.
        EXPECT_GT((*It)->Plume->GetLiveCount(), 0);
    }
    EXPECT_GE(Chimneys, 1);
    EXPECT_GE(Towers, 1);
}
