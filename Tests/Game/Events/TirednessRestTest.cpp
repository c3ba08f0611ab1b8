/*
 * Checks that a rest takes its hours from the driver's tiredness and the multiplier of the place,
 * moves the clock on by them and clears the tiredness. One subsystem goes through three rests in
 * turn, with the tiredness set anew before the second and the third. The other test pins the
 * default settings, among them the 8 hours that the sums rest on.
 */
#include <gtest/gtest.h>

#include "Game/ServicesTestSaves.h"
#include "Kelpmoor/Events/TirednessSettings.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Support/PlayTest.h"

namespace {
TEST(TirednessRest, AFullRestSleepsInProportionAndMovesTheClockOn)
{
    UseOwnSavedDir();
    FPlayTest Play;
    Play.OpenBuiltLevel([](UWorld&) {});
    ADayNightCycleManager* Clock = Play.Spawn<ADayNightCycleManager>();
    Clock->SetClock(3, 20.f);
    UTirednessSubsystem* Tiredness = Play.GameInstance()->GetSubsystem<UTirednessSubsystem>();
    // No rest can last -1 hours, so this value shows that the delegate has not fired.
    float RestedHours = -1.f;
    Tiredness->OnDriverRested.AddLambda([&](float Hours) { RestedHours = Hours; });

    EXPECT_FLOAT_EQ(Tiredness->RestFully(Play.World(), 1.f, TEXT("Yard")), 0.f) << "a fresh driver does not sleep";
    EXPECT_FLOAT_EQ(RestedHours, -1.f);

    Tiredness->CurrentTiredness = 75.f;
    // 75 of 100 points at 8 hours from full make 6 hours, and the multiplier of 1.25 makes them
    // 7.5. From 20:00 on day 3 that leads to 03:30 on day 4.
    EXPECT_FLOAT_EQ(Tiredness->GetHoursNeededToFullyRest(), 6.f);
    const float Hours = Tiredness->RestFully(Play.World(), 1.25f, TEXT("Lay-by on the A30"));
    EXPECT_FLOAT_EQ(Hours, 7.5f);
    EXPECT_FLOAT_EQ(RestedHours, 7.5f);
    EXPECT_FLOAT_EQ(Tiredness->CurrentTiredness, 0.f);
    EXPECT_EQ(Tiredness->LastRestPlaceName, TEXT("Lay-by on the A30"));
    EXPECT_EQ(Clock->GetDayNumber(), 4);
    EXPECT_NEAR(Clock->GetTimeOfDay(), 3.5f, 1e-3f);

    Tiredness->CurrentTiredness = 50.f;
    EXPECT_FLOAT_EQ(Tiredness->RestFully(Play.World(), -2.f, TEXT("Yard")), 0.f) << "a negative multiplier sleeps 0 h";
    EXPECT_FLOAT_EQ(Tiredness->CurrentTiredness, 0.f);
}

TEST(TirednessRest, SettingsHoldTheirDefaults)
{
    const UTirednessSettings* Settings = GetDefault<UTirednessSettings>();
    EXPECT_FLOAT_EQ(Settings->HoursToFullyRestFromMaxTiredness, 8.f);
    EXPECT_FLOAT_EQ(Settings->RestAreaHoursMultiplier, 1.25f);
    EXPECT_FLOAT_EQ(Settings->RestAreaFee, 0.f);
    EXPECT_FLOAT_EQ(Settings->RestAreaMinTiredness, 10.f);
    EXPECT_FLOAT_EQ(Settings->RestAreaMaxSpeedMph, 3.f);
}
} // namespace
