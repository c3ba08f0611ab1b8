// Wear by distance and load, stalls and warnings, and the tank with its events, on a van in a built level.
#include <gtest/gtest.h>

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Vehicle/SorvoVanMovementComponent.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/Vehicle/TruckFuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleRefuelComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearComponent.h"
#include "Kelpmoor/Vehicle/VehicleWearSettings.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// Drives a van's wear and fuel components by hand and checks the numbers they reach. SetUp spawns
// the van and turns off the wear component's own tick, so wear advances only through StepWear,
// which DriveStep calls after moving the van. Distance therefore comes from the change of
// position, and one step stands for a quarter of a second. Wear messages collect in a shared list
// that tests read and clear. The tank is different: it burns while the level itself is stepped.
class VehicleWearFuelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
        Van = Play.Spawn<ASorvoVanPawn>();
        ASSERT_TRUE(Van && Van->Wear && Van->FuelComponent && Van->VanMovement);
        Wear = Van->Wear;
        Tank = Van->FuelComponent;
        Wear->OnWearMessage.AddLambda([this](const FString& Message, const FLinearColor&) { Messages.Add(Message); });
        Wear->SetComponentTickEnabled(false);
        Wear->StepWear(0.25f);
    }

    // Moves the van by Cm along X (as a teleport would) and runs one wear step.
    void DriveStep(double Cm)
    {
        Van->SetActorLocation(Van->GetActorLocation() + FVector(Cm, 0.0, 0.0));
        Wear->StepWear(0.25f);
    }

    // Each step has to stay well below the 60 m that counts as a teleport, or the drive would cost
    // nothing. 10 km makes 1000 steps of 1000 cm; a remainder under 10 m is dropped by the cast.
    void DriveKm(double Km)
    {
        // 10 m a step.
        for (int32 Step = 0; Step < int32(Km * 100.0); ++Step) DriveStep(1000.0);
    }

    FPlayTest Play;
    ASorvoVanPawn* Van = nullptr;
    UVehicleWearComponent* Wear = nullptr;
    UTruckFuelComponent* Tank = nullptr;
    TArray<FString> Messages;
};

TEST_F(VehicleWearFuelTest, TenKilometresCostFivePointsEmptyAndEightFullyLoaded)
{
    DriveKm(10.0);
    EXPECT_NEAR(Wear->GetCondition(), 95.f, 0.01f);
    Wear->SetCondition(100.f);
    // Full load is the gross limit less the van's own mass. It raises the wear from 0.5 to 0.8
    // points a km, so the second 10 km end at 92.
    Van->VanMovement->SetCargoWeightKg(Van->VanMovement->GetMaxGrossVehicleWeightKg() - Van->VanMovement->VehicleMassKg);
    DriveKm(10.0);
    EXPECT_NEAR(Wear->GetCondition(), 92.f, 0.01f);
    // A 60 m jump is a teleport and costs nothing.
    const float Before = Wear->GetCondition();
    DriveStep(6000.0);
    EXPECT_FLOAT_EQ(Wear->GetCondition(), Before);
}

TEST_F(VehicleWearFuelTest, WarningsFireOnceAtEachMarkTheyReach)
{
    // A condition set exactly on the mark still warns at the next step, even with no distance
    // driven.
    Wear->SetCondition(50.f);
    Wear->StepWear(0.25f);
    ASSERT_EQ(Messages.Num(), 1);
    EXPECT_EQ(Messages[0], FString(TEXT("Vehicle condition 50%: a service is due (Mechanic Workshop). It's burning more fuel.")));
    Wear->StepWear(0.25f);
    EXPECT_EQ(Messages.Num(), 1);

    Messages.Reset();
    Wear->SetCondition(100.f);
    Wear->SetCondition(40.f);
    Wear->StepWear(0.25f);
    EXPECT_TRUE(Messages.IsEmpty()) << "40 is below the 50 mark but it was set, not reached";

    // One 40 m step wearing 40 points: from 60 to 20 sends the 50 and the 25 warnings together.
    UVehicleWearSettings* Settings = const_cast<UVehicleWearSettings*>(GetDefault<UVehicleWearSettings>());
    // The settings are the class defaults, shared by every test in the process, so the old value
    // is kept and put back before the ASSERT below can leave the test.
    const float WearPerKm = Settings->WearPerKm;
    Settings->WearPerKm = 1000.f;
    Wear->SetCondition(100.f);
    Wear->SetCondition(60.f);
    // 4000 cm is 0.04 km, and at 1000 points a km that costs 40. Both messages quote the 20%
    // reached at the end of the step, not the marks passed on the way.
    DriveStep(4000.0);
    Settings->WearPerKm = WearPerKm;
    EXPECT_NEAR(Wear->GetCondition(), 20.f, 0.01f);
    ASSERT_EQ(Messages.Num(), 2);
    EXPECT_TRUE(Messages[0].StartsWith(TEXT("Vehicle condition 20%: a service is due")));
    EXPECT_EQ(Messages[1], FString(TEXT("Vehicle condition 20%: badly overdue a service -- losing power and it may stall.")));
}

TEST_F(VehicleWearFuelTest, AtConditionTenADrivenVanStallsAnEighthOfTimesAMinute)
{
    UVehicleWearSettings* Settings = const_cast<UVehicleWearSettings*>(GetDefault<UVehicleWearSettings>());
    const float WearPerKm = Settings->WearPerKm;
    // Without wear the condition stays at 10 for the whole run, so the stall rate being measured
    // doesn't drift.
    Settings->WearPerKm = 0.f;
    Wear->SetCondition(10.f);
    int32 Stalls = 0;
    double DrivingMinutes = 0.0;
    // 400000 steps of 0.25 s are about 1667 minutes, which at 0.125 a minute gives some 208 stalls
    // at most. That many are needed for a random rate to settle within 0.03.
    for (int32 Step = 0; Step < 400000; ++Step)
    {
        const bool bWasStalled = Wear->IsStalled();
        DriveStep(100.0);
        // Only steps that begin unstalled count as driving; time spent standing in a stall would
        // pull the rate down.
        if (!bWasStalled) DrivingMinutes += 0.25 / 60.0;
        if (!bWasStalled && Wear->IsStalled()) ++Stalls;
    }
    EXPECT_NEAR(Stalls / DrivingMinutes, 0.125, 0.03);
    EXPECT_EQ(Van->VanMovement->bStalled, Wear->IsStalled());

    // Creeping under 50 cm a step never stalls; a service ends a stall at once.
    Wear->SetCondition(0.f);
    Stalls = 0;
    for (int32 Step = 0; Step < 20000; ++Step)
    {
        DriveStep(40.0);
        Stalls += Wear->IsStalled() ? 1 : 0;
    }
    EXPECT_EQ(Stalls, 0);
    // Stalls come at random, so the van drives until one happens; the step limit keeps a van that
    // never stalls from hanging the test.
    for (int32 Step = 0; Step < 200000 && !Wear->IsStalled(); ++Step) DriveStep(100.0);
    Settings->WearPerKm = WearPerKm;
    ASSERT_TRUE(Wear->IsStalled());
    Wear->SetCondition(100.f);
    EXPECT_FALSE(Wear->IsStalled());
    EXPECT_FALSE(Van->VanMovement->bStalled);
}

TEST_F(VehicleWearFuelTest, TheTankBurnsRefillsAndResizes)
{
    ASSERT_FLOAT_EQ(Tank->GetCurrentFuel(), 50.f);
    EXPECT_FLOAT_EQ(Tank->GetFuelPercent(), 1.f);
    int32 Empties = 0, Restores = 0;
    Tank->OnFuelEmpty.AddLambda([&] { ++Empties; });
    Tank->OnFuelRestored.AddLambda([&] { ++Restores; });

    // Standing: 0.1 l/min x 1.5 global = 0.15 l/min.
    Play.StepSeconds(60.0);
    EXPECT_NEAR(Tank->GetCurrentFuel(), 50.f - 0.15f, 0.01f);
    Tank->SetCurrentFuel(25.f);
    EXPECT_FLOAT_EQ(Tank->GetFuelPercent(), 0.5f);

    // At 0.15 l a minute the van burns 0.0025 l a second, so 0.001 l is gone well within the
    // second stepped here.
    Tank->SetCurrentFuel(0.001f);
    Play.StepSeconds(1.0);
    EXPECT_TRUE(Tank->IsEmpty());
    EXPECT_EQ(Empties, 1);
    EXPECT_TRUE(Van->VanMovement->IsEngineDisabled());
    Tank->AddFuel(0.f);
    Tank->AddFuel(-3.f);
    EXPECT_EQ(Restores, 0);
    // Only the first 10 l take the tank from empty to filled, so the restored event comes once for
    // the two calls.
    Tank->AddFuel(10.f);
    Tank->AddFuel(10.f);
    EXPECT_EQ(Restores, 1);
    EXPECT_FALSE(Van->VanMovement->IsEngineDisabled());
    EXPECT_NEAR(Tank->GetCurrentFuel(), 20.f, 1e-3f);

    Tank->SetCurrentFuel(40.f);
    // The smaller tank cuts 40 l to 30, and enlarging it afterwards doesn't bring the lost 10 l
    // back. The base size stays at 50 through both changes.
    Tank->SetMaxFuel(30.f);
    Tank->SetMaxFuel(80.f);
    EXPECT_FLOAT_EQ(Tank->GetCurrentFuel(), 30.f);
    EXPECT_FLOAT_EQ(Tank->GetBaseMaxFuel(), 50.f);
}

TEST_F(VehicleWearFuelTest, AWornVanBurnsMoreAndPullsLess)
{
    struct FCase
    {
        float Condition, Fuel, Power;
    };
    // Nothing changes down to 60. At 30 the extra fuel is half of its final 0.35 (0.175), but the
    // power loss only a quarter of its final 0.3 (0.075), so the two don't follow the same line.
    for (const FCase Case : {FCase{100.f, 1.f, 1.f}, FCase{60.f, 1.f, 1.f}, FCase{30.f, 1.175f, 0.925f}, FCase{0.f, 1.35f, 0.7f}})
    {
        SCOPED_TRACE(Case.Condition);
        Wear->SetCondition(Case.Condition);
        EXPECT_NEAR(Tank->WearConsumptionMultiplier, Case.Fuel, 1e-5f);
        EXPECT_NEAR(Van->VanMovement->WearPowerMultiplier, Case.Power, 1e-5f);
    }
}
} // namespace
