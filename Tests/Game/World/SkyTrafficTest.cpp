/*
 * Checks how aircraft are chosen, spawned, flown and removed, and how their rotors and strobe
 * lights behave. Type choice and strobe timing are tested as plain static functions without a
 * level. The fixture tests open a level with a clock and a player pawn, then either spawn aircraft
 * through the subsystem or let its gap timer do so. Since they edit the shared settings defaults,
 * the fixture saves these first and restores them afterwards. Several tests switch random traffic
 * off, so that only the aircraft they spawn are in the sky.
 */
#include <gtest/gtest.h>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/World.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/SkyAircraft.h"
#include "Kelpmoor/World/SkyTrafficSettings.h"
#include "Kelpmoor/World/SkyTrafficSubsystem.h"
#include "Support/PlayTest.h"

namespace {
class SkyTrafficTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const USkyTrafficSettings* Config = GetDefault<USkyTrafficSettings>();
        // The values are listed in the member order of the Saved struct; a new setting must be
        // added there, here and in TearDown.
        Saved = {Config->bEnableSkyTraffic, Config->MinGapSeconds, Config->MaxGapSeconds, Config->MaxAircraftAtOnce,
                 Config->AircraftTypes};
        Play.OpenBuiltLevel([this](UWorld& World) { Clock = World.SpawnActor<ADayNightCycleManager>(); });
        Play.Step(1);
        ASSERT_NE(Play.PlayerPawn(), nullptr);
        Sky = USkyTrafficSubsystem::Get(Play.World());
        ASSERT_NE(Sky, nullptr);
        ASSERT_NE(Clock, nullptr);
    }

    void TearDown() override
    {
        USkyTrafficSettings* Config = GetMutableDefault<USkyTrafficSettings>();
        Config->bEnableSkyTraffic = Saved.bEnableSkyTraffic;
        Config->MinGapSeconds = Saved.MinGapSeconds;
        Config->MaxGapSeconds = Saved.MaxGapSeconds;
        Config->MaxAircraftAtOnce = Saved.MaxAircraftAtOnce;
        Config->AircraftTypes = Saved.AircraftTypes;
    }

    void SetHour(float Hour)
    {
        Clock->TimeOfDay = Hour;
        Play.StepSeconds(2.1); // the waste areas re-read the clock at most every 2 s
        // The clock is not slowed in this fixture and keeps running during the wait, hence the
        // tolerance.
        ASSERT_NEAR(Sky->GetHourOfDay(), Hour, 0.1);
    }

    FPlayTest Play;
    struct
    {
        bool bEnableSkyTraffic;
        float MinGapSeconds;
        float MaxGapSeconds;
        int32 MaxAircraftAtOnce;
        TArray<FSkyAircraftType> AircraftTypes;
    } Saved;
    USkyTrafficSubsystem* Sky = nullptr;
    ADayNightCycleManager* Clock = nullptr;
};
} // namespace

// The draw R is scaled by the sum of the weights and walks down the list. By day 0.47 gives 4.935,
// below 5, so Prop; 0.5 gives 5.25, past Prop and within Airliner's 3; 0.8 gives 8.4, past 8, so
// Helicopter. By night 0.5 gives 2.75, still Airliner, and 0.6 gives 3.3, Helicopter. R = 1 must
// still land on the last type.
TEST(SkyTrafficPick, WeightedDrawHonoursDaylightAndZeroWeights)
{
    const TArray<FSkyAircraftType>& Types = GetDefault<USkyTrafficSettings>()->AircraftTypes;
    ASSERT_EQ(Types.Num(), 3);
    struct FCase
    {
        bool bNight;
        float R;
        const TCHAR* Expected;
    };
    // By day the weights are 5, 3 and 2.5 (sum 10.5); by night the propeller plane drops out (sum 5.5).
    const FCase Cases[] = {{false, 0.f, TEXT("Prop")},       {false, 0.47f, TEXT("Prop")},
                           {false, 0.5f, TEXT("Airliner")},  {false, 0.8f, TEXT("Helicopter")},
                           {false, 1.f, TEXT("Helicopter")}, {true, 0.f, TEXT("Airliner")},
                           {true, 0.5f, TEXT("Airliner")},   {true, 0.6f, TEXT("Helicopter")}};
    for (const FCase& Case : Cases)
    {
        const FSkyAircraftType* Type = USkyTrafficSubsystem::PickType(Types, Case.bNight, Case.R);
        ASSERT_NE(Type, nullptr);
        EXPECT_EQ(Type->Name, FString(Case.Expected)) << "night " << Case.bNight << " r " << Case.R;
    }

    TArray<FSkyAircraftType> Weightless = Types;
    for (FSkyAircraftType& Type : Weightless)
        Type.Weight = 0.f;
    // When all weights are zero there is nothing to pick, and callers get null for any draw.
    EXPECT_EQ(USkyTrafficSubsystem::PickType(Weightless, false, 0.f), nullptr);
    EXPECT_EQ(USkyTrafficSubsystem::PickType(Weightless, false, 1.f), nullptr);
    // A zero-weight row never wins, even at the bottom of the draw.
    Weightless[1].Weight = 1.f;
    EXPECT_EQ(USkyTrafficSubsystem::PickType(Weightless, false, 0.f)->Name, FString(TEXT("Airliner")));
}

// Two short flashes, seen at 0 and 0.2 s, are followed by a long dark stretch. Being lit again at
// 1.32 s shows that the pattern repeats.
TEST(SkyTrafficStrobe, FlashesTwiceEveryPeriod)
{
    const struct
    {
        float Age;
        bool bLit;
    } Cases[] = {{0.f, true}, {0.06f, true}, {0.1f, false}, {0.2f, true}, {0.26f, false}, {1.f, false}, {1.32f, true}};
    for (const auto& Case : Cases)
        EXPECT_EQ(ASkyAircraft::IsStrobeLitAt(Case.Age), Case.bLit) << Case.Age;
}

TEST_F(SkyTrafficTest, AircraftFliesAStraightPathPastTheCameraAndRemovesItself)
{
    GetMutableDefault<USkyTrafficSettings>()->bEnableSkyTraffic = false; // no random traffic meanwhile
    // Part of a type name in any case is enough to pick the type.
    ASkyAircraft* Heli = Sky->SpawnAircraft(TEXT("heli"));
    ASSERT_NE(Heli, nullptr);
    EXPECT_EQ(Heli->TypeName, FString(TEXT("Helicopter")));
    EXPECT_TRUE(Heli->ActorHasTag(FName(TEXT("NoFine"))));
    EXPECT_FLOAT_EQ(Heli->PathLength, 1000000.f);
    EXPECT_NEAR(Heli->Direction.Z, 0.0, 1e-9);
    EXPECT_GE(Heli->Speed, 3800.f);
    EXPECT_LE(Heli->Speed, 5200.f);
    // The nose points 6 degrees down although the path itself is level, so pitch must not be
    // derived from Direction.
    EXPECT_NEAR(Heli->GetActorRotation().Pitch, -6.0, 1e-3);
    EXPECT_TRUE(Heli->RotorAxis.Equals(FVector(0.0, 0.0, 1.0), 1e-9));

    // The path's midpoint passes beside and above the camera (at the origin).
    const FVector Mid = Heli->Start + Heli->Direction * 500000.0;
    // Distances are in centimetres: the midpoint lies 140 to 260 m up and at most 400 m to the
    // side. The zero dot product means the sideways offset is square to the path, which makes the
    // midpoint the closest approach.
    EXPECT_GE(Mid.Z, 14000.0);
    EXPECT_LE(Mid.Z, 26000.0);
    EXPECT_LE(FVector(Mid.X, Mid.Y, 0.0).Size(), 40000.0 + 1e-3);
    EXPECT_NEAR(FVector::DotProduct(FVector(Mid.X, Mid.Y, 0.0), Heli->Direction), 0.0, 1e-3);

    Play.StepSeconds(10.0);
    const FVector Expected = Heli->Start + Heli->Direction * double(Heli->DistanceFlown);
    EXPECT_NEAR(FVector(Heli->GetActorLocation() - Expected).Size2D(), 0.0, 1e-3);
    // Height may sway up to 2.5 m around the straight line, while the ground track has to match it
    // exactly.
    EXPECT_LE(FMath::Abs(Heli->GetActorLocation().Z - Expected.Z), 250.0 + 1e-3);

    // The aircraft destroys itself during the next step, so only the weak pointer may be used
    // after it. Ten seconds are already flown, so a full path time more surely passes the end.
    TWeakObjectPtr<ASkyAircraft> Weak = Heli;
    Play.StepSeconds(1000000.0 / Heli->Speed);
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_EQ(Sky->GetLiveAircraft().Num(), 0);
}

// Each tick turns the rotors by their speed times the tick and heads the aircraft along its direction, also
// when the direction, the rotor speed or the tick changes between ticks.
TEST_F(SkyTrafficTest, RotorsAndHeadingFollowEveryChange)
{
    GetMutableDefault<USkyTrafficSettings>()->bEnableSkyTraffic = false;
    ASkyAircraft* Heli = Sky->SpawnAircraft(TEXT("heli"));
    ASSERT_NE(Heli, nullptr);
    ASSERT_NE(Heli->Rotor->GetStaticMesh(), nullptr);
    // After a repeated first row, the rows change one value at a time: direction, rotor speed,
    // tick length, then direction again. The turns are 36 degrees at 720 for 0.05 s, 15 at 300 for
    // 0.05 s and 6 at 300 for 0.02 s. A value kept from an earlier tick would show up in the next
    // row.
    const struct
    {
        FVector Direction;
        float RotorSpeed;
        float Dt;
    } Cases[] = {
        {FVector(1, 0, 0), 720.f, 0.05f}, {FVector(1, 0, 0), 720.f, 0.05f}, {FVector(0, 1, 0), 720.f, 0.05f},
        {FVector(0, 1, 0), 300.f, 0.05f}, {FVector(0, 1, 0), 300.f, 0.02f}, {FVector(-0.6, -0.8, 0), 300.f, 0.02f},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(*Case.Direction.ToString());
        Heli->Direction = Case.Direction;
        Heli->RotorSpeed = Case.RotorSpeed;
        const FQuat Before = Heli->Rotor->GetRelativeRotation().Quaternion();
        Heli->Tick(Case.Dt);
        // The turn is multiplied on the right, so it happens about the rotor's own axis and adds
        // to the rotation read before the tick.
        const FQuat Turned = Before * FQuat(Heli->RotorAxis, FMath::DegreesToRadians(double(Case.RotorSpeed) * Case.Dt));
        EXPECT_LT(Heli->Rotor->GetRelativeRotation().Quaternion().AngularDistance(Turned), 1e-6);
        // The pitch is flattened out first, because Direction is level.
        const FVector Forward = Heli->GetActorForwardVector().GetSafeNormal2D();
        EXPECT_TRUE(Forward.Equals(Case.Direction, 1e-6)) << *Forward.ToString();
    }
}

TEST_F(SkyTrafficTest, AtNightOnlyAirlinersAndHelicoptersComeButFlyoverPropStillSendsOne)
{
    SetHour(20.f);
    // If Prop kept its daytime weight of 5 in 10.5, forty random draws would all miss it only
    // about six times in a trillion.
    for (int32 Index = 0; Index < 40; ++Index)
    {
        ASkyAircraft* Plane = Sky->SpawnAircraft(FString());
        ASSERT_NE(Plane, nullptr);
        EXPECT_NE(Plane->TypeName, FString(TEXT("Prop")));
        Plane->Destroy();
    }

    FLogCapture Log;
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Sky.Flyover Prop"), Play.World());
    const TArray<ASkyAircraft*> Live = Sky->GetLiveAircraft();
    ASSERT_EQ(Live.Num(), 1);
    EXPECT_EQ(Live[0]->TypeName, FString(TEXT("Prop")));
    // No step runs between the command and this read, so GapTimer still holds the value that was
    // printed.
    EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Sky traffic: hour 20.0, next in %.0f s, flying: Prop "),
                                             Sky->GapTimer)));
}

TEST_F(SkyTrafficTest, AThirdAircraftWaitsUntilOneHasLeft)
{
    USkyTrafficSettings* Config = GetMutableDefault<USkyTrafficSettings>();
    Config->MinGapSeconds = Config->MaxGapSeconds = 1.f;
    FSkyAircraftType Short;
    Short.Name = TEXT("Short");
    Short.PathHalfLengthCm = 1000.f;
    Short.SpeedMinCmPerSec = Short.SpeedMaxCmPerSec = 100.f; // 20 s of flight
    Config->AircraftTypes = {Short};

    // Aircraft arrive after about 0.5 and 1.5 s, and a third would be due at 2.5 s. The first one
    // leaves only at about 20.5 s, so the count must hold at 2 until then.
    Sky->GapTimer = 0.5f;
    Play.StepSeconds(2.2);
    EXPECT_EQ(Sky->GetLiveAircraft().Num(), 2);
    Play.StepSeconds(15.0);
    EXPECT_EQ(Sky->GetLiveAircraft().Num(), 2);
    EXPECT_EQ(Sky->Aircraft.Num(), 2);
    Play.StepSeconds(5.0); // the first has landed beyond its path end and the next gap has passed
    const TArray<ASkyAircraft*> Live = Sky->GetLiveAircraft();
    ASSERT_EQ(Live.Num(), 2);
    // 500 cm is five seconds of flight. A replacement has been flying for under two seconds here,
    // whereas the first two would be far beyond that.
    EXPECT_LT(Live.Last()->DistanceFlown, 500.f);
}

TEST_F(SkyTrafficTest, QuietSkyWhenDisabledOrWithoutWeights)
{
    FLogCapture Log;
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Sky.Status"), Play.World());
    EXPECT_TRUE(Log.Contains(TEXT("next in 45 s, flying: none")));

    USkyTrafficSettings* Config = GetMutableDefault<USkyTrafficSettings>();
    Config->bEnableSkyTraffic = false;
    // 60 s is longer than the 45 s gap shown above, so an aircraft would have come if traffic were
    // enabled.
    Play.StepSeconds(60.0);
    EXPECT_EQ(Sky->Aircraft.Num(), 0);

    Config->bEnableSkyTraffic = true;
    for (FSkyAircraftType& Type : Config->AircraftTypes)
        Type.Weight = 0.f;
    Play.StepSeconds(60.0);
    EXPECT_EQ(Sky->Aircraft.Num(), 0);
    // A draw that finds no type still starts a new gap, so the timer does not stay expired.
    EXPECT_GT(Sky->GapTimer, 0.f);
}

TEST_F(SkyTrafficTest, StrobeIsFaintByDayBrightByNightAndNeverTooSmallToSee)
{
    GetMutableDefault<USkyTrafficSettings>()->bEnableSkyTraffic = false;
    const struct
    {
        float Hour;
        float Brightness;
    } Cases[] = {{12.f, 0.6f}, {0.f, 12.f}};
    for (const auto& Case : Cases)
    {
        SetHour(Case.Hour);
        ASkyAircraft* Plane = Sky->SpawnAircraft(TEXT("Airliner"));
        ASSERT_NE(Plane, nullptr);
        ASSERT_NE(Plane->StrobeMID, nullptr);
        EXPECT_FALSE(Plane->Strobe->IsVisible()); // hidden until its first flash
        ASSERT_TRUE(Play.StepUntil([&] { return Plane->Strobe->IsVisible(); }, 200)) << Case.Hour;
        EXPECT_NEAR(Plane->StrobeMID->K2_GetScalarParameterValue(FName(TEXT("Brightness"))), Case.Brightness, 1e-4)
            << Case.Hour;
        // World scale, whatever the aircraft's own scale: about 1.4 m of size per km away.
        const double Expected = FMath::Max(Plane->GetDistanceToCamera() * 0.0013962643, 20.0) * 0.02;
        EXPECT_NEAR(Plane->Strobe->GetComponentScale().X, Expected, Expected * 0.01) << Case.Hour;
        Plane->Destroy();
    }
}
