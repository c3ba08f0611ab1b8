/*
 * Checks when street lamps burn and when project props show their online mesh and light, using one
 * fixture for each. Lamps look at the clock and at their region's power only every so often, so
 * the tests change the state, step past the next look, and then read the result. Props wait for
 * their project in a similar way, and a blinking one is sampled frame by frame. Region definitions
 * come from settings shared by the whole process, which the lamp fixture saves and restores around
 * each test.
 */
#include <gtest/gtest.h>

#include "Engine/Framework/World.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/SpotLightComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/Regions/RegionSettings.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/ProjectProp.h"
#include "Kelpmoor/World/StreetLamp.h"
#include "Support/PlayTest.h"

namespace {
class StreetLampTest : public ::testing::Test
{
protected:
    // The settings object outlives the test's world, so a region added by one test would otherwise
    // still be there for the next.
    void SetUp() override { SavedRegions = GetDefault<URegionSettings>()->Regions; }
    void TearDown() override { GetMutableDefault<URegionSettings>()->Regions = SavedRegions; }

    // A level with a frozen clock and one lamp.
    void OpenLampLevel(const FString& Name = TEXT("LampTown"), bool bWithClock = true)
    {
        Play.OpenBuiltLevel(
            [&](UWorld& World) {
                if (bWithClock)
                    Clock = World.SpawnActor<ADayNightCycleManager>();
                Lamp = World.SpawnActor<AStreetLamp>();
            },
            Name);
        // A day this long moves the clock by far less than 0.01 h during a test, which keeps hours
        // such as 18.99 on their side of the switching time.
        if (Clock)
            Clock->DayLengthRealSecondsOverride = 1.0e9f;
        ASSERT_NE(Lamp, nullptr);
    }

    // Sets the hour and waits for the lamp's next look at the clock.
    void SetHour(float Hour)
    {
        Clock->TimeOfDay = Hour;
        Play.StepSeconds(2.1);
    }

    bool LightShown() const { return Lamp->Light->GetVisibleFlag(); }

    FPlayTest Play;
    ADayNightCycleManager* Clock = nullptr;
    AStreetLamp* Lamp = nullptr;
    TArray<FRegionDefinition> SavedRegions;
};

TEST_F(StreetLampTest, BurnsFromOnHourUntilOffHourAcrossMidnight)
{
    OpenLampLevel();
    struct FCase
    {
        float OnHour, OffHour, Hour;
        bool bOn;
    };
    // The on hour is included and the off hour is not. When the on hour is the later one, the span
    // runs across midnight: with 19 to 7, 23.5 is past 19 and 6.99 is before 7, so both are lit,
    // while 7 is dark. With 7 to 19 it is a plain daytime span, and 3 is dark.
    const FCase Cases[] = {
        {19.f, 7.f, 18.99f, false}, {19.f, 7.f, 19.f, true},  {19.f, 7.f, 23.5f, true},
        {19.f, 7.f, 6.99f, true},   {19.f, 7.f, 7.f, false},  {19.f, 7.f, 12.f, false},
        {7.f, 19.f, 12.f, true},    {7.f, 19.f, 20.f, false}, {7.f, 19.f, 3.f, false},
    };
    for (const FCase& Case : Cases)
    {
        Lamp->OnHour = Case.OnHour;
        Lamp->OffHour = Case.OffHour;
        SetHour(Case.Hour);
        EXPECT_EQ(Lamp->IsLampOn(), Case.bOn) << Case.OnHour << "-" << Case.OffHour << " at " << Case.Hour;
        EXPECT_EQ(LightShown(), Case.bOn) << Case.OnHour << "-" << Case.OffHour << " at " << Case.Hour;
    }
}

TEST_F(StreetLampTest, LightIsScaledAtBeginPlayAndFollowsClockWithinTwoSeconds)
{
    OpenLampLevel();
    // Half of 12000, so 6000, already in place before the level is stepped.
    EXPECT_FLOAT_EQ(Lamp->Light->Intensity, 12000.f * 0.5f);
    EXPECT_FLOAT_EQ(Lamp->Light->OuterConeAngle, 65.f);

    SetHour(12.f);
    ASSERT_FALSE(Lamp->IsLampOn());
    Clock->TimeOfDay = 19.5f;
    Play.StepSeconds(0.5);
    EXPECT_FALSE(Lamp->IsLampOn()); // not looked at the clock yet
    // Together with the 0.5 s before, this makes 2.1 s, just past the two seconds within which the
    // lamp must react.
    Play.StepSeconds(1.6);
    EXPECT_TRUE(Lamp->IsLampOn());
}

TEST_F(StreetLampTest, WithoutClockTheLampStaysOn)
{
    OpenLampLevel(TEXT("LampTownNoClock"), false);
    // Long enough for the lamp to look for a clock more than once and still stay lit.
    Play.StepSeconds(4.5);
    EXPECT_TRUE(Lamp->IsLampOn());
    EXPECT_TRUE(LightShown());
}

TEST_F(StreetLampTest, UnpoweredRegionKeepsLampsDarkAtNight)
{
    FRegionDefinition Region;
    Region.RegionId = FName(TEXT("Test.Docks"));
    // The play test names its first built level "<Name>_0".
    Region.Map = TSoftObjectPtr<UWorld>(FSoftObjectPath(TEXT("/Game/Levels/LampDocks_0.LampDocks_0")));
    Region.StreetLightingProject = FName(TEXT("Test.Substation"));
    // Has to happen before the level opens, because the lamp finds its region by the map and
    // already has the id when it is checked below.
    GetMutableDefault<URegionSettings>()->Regions = {Region};

    OpenLampLevel(TEXT("LampDocks"));
    EXPECT_EQ(Lamp->RegionId, Region.RegionId);
    // Other lamps burn at this hour, so the darkness comes from the lighting project, which has
    // not been restored.
    SetHour(22.f);
    EXPECT_FALSE(Lamp->IsLampOn());
    EXPECT_FALSE(LightShown());

    // Power alone changes here while the hour stays at 22, so the lamp must also look at the
    // project again and not only at the clock.
    Play.GameInstance()->GetSubsystem<URegionSubsystem>()->SetProjectRestored(Region.StreetLightingProject, true);
    Play.StepSeconds(2.1);
    EXPECT_TRUE(Lamp->IsLampOn());
    SetHour(10.f);
    EXPECT_FALSE(Lamp->IsLampOn()); // powered lamps still follow the clock
}

// Project props.

class ProjectPropTest : public ::testing::Test
{
protected:
    // Sets the prop up before begin play. With NAME_None as the project there is nothing to wait
    // for, and the prop comes online by itself soon after the start.
    AProjectProp* OpenPropLevel(FName ProjectId, float BlinkPeriod, float Candelas)
    {
        AProjectProp* Prop = nullptr;
        Play.OpenBuiltLevel([&](UWorld& World) {
            Prop = World.SpawnActor<AProjectProp>();
            Prop->ProjectId = ProjectId;
            Prop->BlinkPeriodSeconds = BlinkPeriod;
            Prop->OnlineLightCandelas = Candelas;
        });
        return Prop;
    }

    FPlayTest Play;
};

TEST_F(ProjectPropTest, WaitsForItsProjectThenStaysSteadilyOn)
{
    const FName Project(TEXT("Test.Beacon"));
    AProjectProp* Prop = OpenPropLevel(Project, 0.f, 800.f);
    ASSERT_NE(Prop, nullptr);
    Play.StepSeconds(2.0);
    EXPECT_FALSE(Prop->bOnline);
    EXPECT_FALSE(Prop->OnlineMesh->GetVisibleFlag());
    EXPECT_FALSE(Prop->OnlineLight->GetVisibleFlag());

    Play.GameInstance()->GetSubsystem<URegionSubsystem>()->SetProjectRestored(Project, true);
    Play.StepSeconds(0.7);
    EXPECT_TRUE(Prop->bOnline);
    EXPECT_TRUE(Prop->OnlineMesh->GetVisibleFlag());
    EXPECT_TRUE(Prop->OnlineLight->GetVisibleFlag());
    EXPECT_FLOAT_EQ(Prop->OnlineLight->Intensity, 800.f);
    // A steady prop has nothing left to animate once it is online, so it stops ticking; a blinking
    // one has to go on.
    EXPECT_FALSE(Prop->IsActorTickEnabled());
}

TEST_F(ProjectPropTest, BlinkingPropShowsItsMeshFortyPercentOfEachPeriod)
{
    AProjectProp* Prop = OpenPropLevel(NAME_None, 2.f, 500.f);
    ASSERT_NE(Prop, nullptr);
    Play.StepSeconds(0.6);
    ASSERT_TRUE(Prop->bOnline);

    int32 Lit = 0, Samples = 0;
    // 480 frames are 8 s at 60 a second, four whole periods of 2 s, so the share does not depend
    // on where in a blink the sampling starts. About 192 frames should be lit.
    for (int32 Frame = 0; Frame < 60 * 8; ++Frame)
    {
        Play.Step(1);
        ++Samples;
        if (Prop->OnlineMesh->GetVisibleFlag())
        {
            ++Lit;
            // Mesh and light blink together: the light is at its full 500 in the same frames that
            // show the mesh, and at 0 in the others.
            EXPECT_FLOAT_EQ(Prop->OnlineLight->Intensity, 500.f);
        }
        else
            EXPECT_FLOAT_EQ(Prop->OnlineLight->Intensity, 0.f);
    }
    EXPECT_NEAR(double(Lit) / Samples, 0.4, 0.05);
}

TEST_F(ProjectPropTest, ZeroCandelasShowsTheMeshButNotTheLight)
{
    AProjectProp* Prop = OpenPropLevel(NAME_None, 0.f, 0.f);
    ASSERT_NE(Prop, nullptr);
    Play.StepSeconds(0.6);
    EXPECT_TRUE(Prop->bOnline);
    EXPECT_TRUE(Prop->OnlineMesh->GetVisibleFlag());
    // A light of zero strength stays hidden altogether, though the prop is online and its mesh is
    // shown.
    EXPECT_FALSE(Prop->OnlineLight->GetVisibleFlag());
}
} // namespace
