/*
 * Checks how the game day becomes a season, and how the season then shapes the temperature,
 * console output, player messages and the contract board. The fixture saves the shared settings
 * defaults and clears the static season override around a test, so test bodies can edit both
 * directly. Tests that move the calendar call OpenLevelWithClock first, because it fills Clock;
 * the message test also asks it for a player, which fills Controller. The other tests open an
 * empty level or call the temperature functions without a world. The weather and climate tests
 * build their expected values from ComputeSeasonalTemperatureC, which the curve test pins to plain
 * numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Console/ConsoleManager.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/GameModeBase.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/World.h"
#include "Engine/UI/CommonTextBlock.h"
#include "Engine/UI/UIViewport.h"
#include "Engine/UI/WidgetInput.h"
#include "Kelpmoor/Audio/SorvoGameUserSettings.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/SeasonSettings.h"
#include "Kelpmoor/World/Temperature.h"
#include "Kelpmoor/World/WeatherSubsystem.h"
#include "Kelpmoor/World/WinterRoadSubsystem.h"
#include "Kelpmoor/World/WinterSettings.h"
#include "Support/PlayTest.h"

// Gives the level a Kelpmoor controller but no default pawn; the fixture spawns a plain APawn and
// possesses it itself, so the test needs no game-specific pawn.
class ASeasonTestGameMode : public AGameModeBase
{
    KP_CLASS(ASeasonTestGameMode, AGameModeBase)

public:
    ASeasonTestGameMode()
    {
        PlayerControllerClass = AKelpmoorPlayerController::StaticClass();
        DefaultPawnClass = nullptr;
    }
};

KP_IMPLEMENT_CLASS(ASeasonTestGameMode)

namespace {
// Restores the calendar, temperature settings and season override after each test.
class SeasonTest : public ::testing::Test
{
protected:
    // The override is cleared before the test as well as after it, because it is static and does
    // not belong to a level. The settings are read from the class default objects, which the whole
    // test process shares.
    void SetUp() override
    {
        UWinterRoadSubsystem::SetSeasonOverride(-1);
        SavedDaysPerSeason = GetDefault<UWinterSettings>()->DaysPerSeason;
        SavedFirstSeason = GetDefault<UWinterSettings>()->FirstSeason;
        SavedTemperatures = GetDefault<USeasonSettings>()->SeasonTemperatures;
    }

    void TearDown() override
    {
        // -1 means no forced season; the values 0 to 3 stand for spring, summer, autumn and
        // winter.
        UWinterRoadSubsystem::SetSeasonOverride(-1);
        GetMutableDefault<UWinterSettings>()->DaysPerSeason = SavedDaysPerSeason;
        GetMutableDefault<UWinterSettings>()->FirstSeason = SavedFirstSeason;
        GetMutableDefault<USeasonSettings>()->SeasonTemperatures = SavedTemperatures;
        FWidgetInput::Get().Reset();
    }

    // A level with the game clock, optionally with a Kelpmoor player driving a pawn.
    void OpenLevelWithClock(bool bWithPlayer = false)
    {
        // Viewport and input are global, so they are emptied before the level is built; widgets or
        // input state from an earlier level would otherwise carry over.
        FUIViewport::Get().Reset();
        FWidgetInput::Get().Reset();
        Play.OpenBuiltLevel([bWithPlayer](UWorld& World) {
            if (bWithPlayer)
                World.GameModeOverride = ASeasonTestGameMode::StaticClass();
            World.SpawnActor<ADayNightCycleManager>();
        });
        // The clock is looked up in the finished world instead of being captured in the build
        // callback. The pointer is not owned here and is only good while this level is open.
        Clock = Cast<ADayNightCycleManager>(
            UGameplayStatics::GetActorOfClass(Play.World(), ADayNightCycleManager::StaticClass()));
        ASSERT_NE(Clock, nullptr);
        // At 1e9 real seconds per game day, one stepped second moves the clock by 24 / 1e9 hours,
        // far below the tolerances used in these tests. Day and hour therefore stay as the test
        // wrote them.
        Clock->DayLengthRealSecondsOverride = 1.0e9f; // the clock stands still while the test steps
        if (bWithPlayer)
        {
            Play.Step(1);
            Controller = Cast<AKelpmoorPlayerController>(Play.PlayerController());
            // The cast gives null for another controller class, so this also proves that the game
            // mode override took effect.
            ASSERT_NE(Controller, nullptr);
            Controller->Possess(Play.Spawn<APawn>());
        }
    }

    // Changes only the day number and leaves the time of day alone. The season is worked out from
    // the clock on request, so no step is needed between the write and the read. Needs
    // OpenLevelWithClock to have run.
    EGameSeason SeasonOfDay(int32 Day)
    {
        Clock->DayNumber = Day;
        return UWinterRoadSubsystem::GetSeasonOf(Play.World());
    }

    // Looks for a line whose whole text equals Text; part of a message is not enough. Empty
    // entries and entries without a text widget are skipped. Only valid after
    // OpenLevelWithClock(true), as Controller is null otherwise.
    bool LogHasMessage(const FString& Text) const
    {
        for (const TSharedPtr<FMessageLogEntry>& Line : Controller->MessageLogHUDWidget->GetLines())
        {
            if (Line && Line->Text.IsValid() && Line->Text->GetText().ToString() == Text)
                return true;
        }
        return false;
    }

    FPlayTest Play;
    // Both pointers refer to actors owned by the level and stay null until OpenLevelWithClock sets
    // them.
    ADayNightCycleManager* Clock = nullptr;
    AKelpmoorPlayerController* Controller = nullptr;
    int32 SavedDaysPerSeason = 10;
    EGameSeason SavedFirstSeason = EGameSeason::Spring;
    TArray<FSeasonTemperature> SavedTemperatures;
};
} // namespace

// Days count from 1, so with 10 days per season day 10 is still spring and day 11 is summer. Day
// 40 gives (40 - 1) / 10 = 3, winter, and day 41 gives 4, which wraps back to spring. Starting in
// winter shifts the whole cycle: day 11 is one season on, again spring. Lengths of 0 and -5 act as
// one day per season, so day 2 is summer and day 4 is winter.
TEST_F(SeasonTest, SeasonOfDayFollowsTheCalendar)
{
    OpenLevelWithClock();
    struct FCase
    {
        int32 DaysPerSeason;
        EGameSeason FirstSeason;
        int32 Day;
        EGameSeason Expected;
    };
    const FCase Cases[] = {
        {10, EGameSeason::Spring, 1, EGameSeason::Spring},  {10, EGameSeason::Spring, 10, EGameSeason::Spring},
        {10, EGameSeason::Spring, 11, EGameSeason::Summer}, {10, EGameSeason::Spring, 21, EGameSeason::Autumn},
        {10, EGameSeason::Spring, 40, EGameSeason::Winter}, {10, EGameSeason::Spring, 41, EGameSeason::Spring},
        {10, EGameSeason::Winter, 1, EGameSeason::Winter},  {10, EGameSeason::Winter, 11, EGameSeason::Spring},
        {0, EGameSeason::Spring, 2, EGameSeason::Summer},   {-5, EGameSeason::Spring, 4, EGameSeason::Winter},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "days per season " << Case.DaysPerSeason << ", day " << Case.Day);
        GetMutableDefault<UWinterSettings>()->DaysPerSeason = Case.DaysPerSeason;
        GetMutableDefault<UWinterSettings>()->FirstSeason = Case.FirstSeason;
        EXPECT_EQ(SeasonOfDay(Case.Day), Case.Expected);
    }
}

TEST_F(SeasonTest, OverrideForcesTheSeasonAndProgressIsHalfThen)
{
    OpenLevelWithClock();
    // Midnight at the start of day 6 means five of ten days have passed, hence 0.5. The test does
    // not set the season length, so it relies on the configured 10 days.
    Clock->DayNumber = 6;
    Clock->TimeOfDay = 0.f;
    EXPECT_FLOAT_EQ(UWinterRoadSubsystem::GetSeasonProgress(Play.World()), 0.5f);
    Clock->DayNumber = 13;
    Clock->TimeOfDay = 12.f;
    // Day 13 at 12:00 is 12 * 24 + 12 = 300 hours into the calendar. Taking off the 240 hours of
    // the first season leaves 60 of 240, or 0.25. That differs from the fixed 0.5 expected below,
    // so the forced case cannot pass by using the calendar.
    EXPECT_NEAR(UWinterRoadSubsystem::GetSeasonProgress(Play.World()), (12.0 * 24 + 12 - 240) / 240.0, 1e-5);

    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Winter));
    EXPECT_TRUE(UWinterRoadSubsystem::IsSeasonForced());
    EXPECT_EQ(UWinterRoadSubsystem::GetSeasonOf(Play.World()), EGameSeason::Winter);
    EXPECT_FLOAT_EQ(UWinterRoadSubsystem::GetSeasonProgress(Play.World()), 0.5f);
}

// Covers a world without a clock and no world at all. Both fall back to spring, half-way through,
// while a forced season still wins with a null world because the override is static.
TEST_F(SeasonTest, WithoutClockOrSubsystemTheSeasonIsSpringUnlessForced)
{
    Play.OpenBuiltLevel([](UWorld&) {});
    EXPECT_EQ(UWinterRoadSubsystem::GetSeasonOf(Play.World()), EGameSeason::Spring);
    EXPECT_FLOAT_EQ(UWinterRoadSubsystem::GetSeasonProgress(Play.World()), 0.5f);
    EXPECT_EQ(UWinterRoadSubsystem::GetSeasonOf(nullptr), EGameSeason::Spring);
    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Autumn));
    EXPECT_EQ(UWinterRoadSubsystem::GetSeasonOf(nullptr), EGameSeason::Autumn);
}

// Whole numbers are lattice points and the values between them are blended. At 0.5 the result is
// the mean of its neighbours: (0.25676 - 0.21059) / 2 = 0.02309. The negative and large inputs
// check that the lattice also holds below zero and far from the origin.
TEST_F(SeasonTest, ValueNoiseMatchesTheHashedLattice)
{
    // Reference values worked out independently of the game code.
    const double Cases[][2] = {
        {0.0, 0.25676356145571066}, {0.5, 0.02308690012970166},      {1.0, -0.21058976119630735},
        {-1.25, 0.649003395132372}, {1000.75, -0.20171282520790418}, {123.4, -0.0754309605554162},
    };
    for (const auto& Case : Cases)
        EXPECT_NEAR(SeasonValueNoise(Case[0]), Case[1], 1e-5) << "x = " << Case[0];
}

TEST_F(SeasonTest, SeasonalCurveAndDailyShape)
{
    struct FCase
    {
        EGameSeason Season;
        float Progress;
        float Hour;
        float Expected;
    };
    const FCase Cases[] = {
        {EGameSeason::Summer, 0.5f, 15.f, 23.f}, // mid-summer afternoon high
        {EGameSeason::Summer, 0.5f, 5.f, 13.f},  // mid-summer night low
        {EGameSeason::Summer, 0.5f, 10.f, 18.f}, // half-way up the morning (cos(pi/2) = 0)
        {EGameSeason::Summer, 0.5f, 22.f, 18.f}, // half-way down the evening: 7 of 14 hours
        {EGameSeason::Winter, 0.5f, 5.f, -1.f},
        {EGameSeason::Summer, 1.f, 15.f, 18.5f}, // end of summer: half-way to autumn's 14
        {EGameSeason::Spring, 0.f, 15.f, 10.f},  // start of spring: half-way between winter 6 and spring 14
        {EGameSeason::Winter, 2.f, 29.f, 2.f},   // progress clamped to 1 (winter -1 to spring 5), 29 wraps to 05:00
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(testing::Message() << "season " << int(Case.Season) << " p " << Case.Progress << " h "
                                        << Case.Hour);
        EXPECT_NEAR(ComputeSeasonalBaseTemperatureC(Case.Season, Case.Progress, Case.Hour), Case.Expected, 1e-4);
    }

    // The full model adds the two noise terms on top of that shape.
    const double H = 1234.0;
    // The slow term changes over days and swings by up to 3 degrees, the fast one over three-hour
    // steps by up to 0.4. The offset of 1000 makes the two terms read different stretches of the
    // same noise.
    const float Expected = 23.f + SeasonValueNoise(H / 24.0) * 3.f + SeasonValueNoise(H / 3.0 + 1000.0) * 0.4f;
    EXPECT_NEAR(ComputeSeasonalTemperatureC(EGameSeason::Summer, 0.5f, 15.f, H), Expected, 1e-4);

    // With fewer than four seasons in the table the model returns a flat 12 degrees, without curve
    // or noise. TearDown puts the full table back.
    GetMutableDefault<USeasonSettings>()->SeasonTemperatures.SetNum(3);
    EXPECT_FLOAT_EQ(ComputeSeasonalTemperatureC(EGameSeason::Summer, 0.5f, 15.f, H), 12.f);
}

// Rounding is floor(x + 0.5), so ties go up also below zero: -1.5 becomes -1, and -0.5 becomes 0
// without a minus sign. In Fahrenheit, -17.5°C is 0.5°F and shows as 1°F.
TEST_F(SeasonTest, FormatTemperatureRoundsHalfUpInThePlayersUnit)
{
    struct FCase
    {
        float DegreesC;
        bool bFahrenheit;
        const char* Expected;
    };
    const FCase Cases[] = {
        {-0.5f, false, "0°C"},  {-0.6f, false, "-1°C"}, {20.f, true, "68°F"},   {0.5f, false, "1°C"},
        {-1.5f, false, "-1°C"}, {22.4f, false, "22°C"}, {-40.f, true, "-40°F"}, {-17.5f, true, "1°F"},
    };
    // The class has to be chosen before the reset so that Get can return an object of the game's
    // own settings type, which holds the unit flag.
    UGameUserSettings::SetGameUserSettingsClass(USorvoGameUserSettings::StaticClass());
    UGameUserSettings::ResetGameUserSettings();
    USorvoGameUserSettings* User = USorvoGameUserSettings::Get();
    ASSERT_NE(User, nullptr);
    for (const FCase& Case : Cases)
    {
        User->bTemperatureFahrenheit = Case.bFahrenheit;
        EXPECT_EQ(FormatTemperature(Case.DegreesC), FString(Case.Expected)) << Case.DegreesC;
    }
    UGameUserSettings::ResetGameUserSettings();
    UGameUserSettings::SetGameUserSettingsClass(UGameUserSettings::StaticClass());
    // Without the game's settings object the unit is Celsius.
    EXPECT_EQ(FormatTemperature(20.f), FString("20°C"));
}

TEST_F(SeasonTest, WeatherCoolsAndSnowCapsTheTemperature)
{
    OpenLevelWithClock();
    // Day 16 at 15:00 is 375 hours in, so 135 of summer's 240 hours have passed. Mid-afternoon is
    // the daily high, which leaves room for rain and snow to pull the value down.
    Clock->DayNumber = 16;
    Clock->TimeOfDay = 15.f;
    UWeatherSubsystem* Weather = UWeatherSubsystem::Get(Play.World());
    ASSERT_NE(Weather, nullptr);
    const float Dry = GetTemperatureNowC(Play.World());
    const double H = Clock->GetTotalGameHours();
    const float Progress = UWinterRoadSubsystem::GetSeasonProgress(Play.World());
    EXPECT_NEAR(Progress, 135.f / 240.f, 1e-5);
    EXPECT_NEAR(Dry, ComputeSeasonalTemperatureC(EGameSeason::Summer, Progress, 15.f, H), 1e-4);

    Weather->WindAmount = 1.f;
    EXPECT_NEAR(GetTemperatureNowC(Play.World()), Dry - 1.5f, 1e-4);

    // Full rain: pulled 45% of the way to the 10:00 value, then 2 degrees colder (plus the wind).
    Weather->RainAmount = 1.f;
    // The same H is passed as for the dry value, so the noise is identical and only the hour of
    // the day differs.
    const float AtTen = ComputeSeasonalTemperatureC(EGameSeason::Summer, Progress, 10.f, H);
    EXPECT_NEAR(GetTemperatureNowC(Play.World()), Dry + 0.45f * (AtTen - Dry) - 1.5f - 2.f, 1e-4);

    Weather->WindAmount = Weather->RainAmount = 0.f;
    Weather->SnowAmount = 1.f;
    EXPECT_LE(GetTemperatureNowC(Play.World()), 1.f + 1e-4f);

    // Half snow: the cloud evens the day out first, then the snow pulls half-way down to its cap.
    Weather->SnowAmount = 0.5f;
    // Snow counts as cloud too, so half snow moves the value 0.5 * 0.45 = 22.5% towards the 10:00
    // value. With 23 dry and 18 at ten that gives 21.875, and going half-way down to the cap of 1
    // gives 11.4375. The minimum keeps snow from warming a day that is already colder than the
    // cap.
    const float Clouded = Dry + 0.5f * 0.45f * (AtTen - Dry);
    EXPECT_NEAR(GetTemperatureNowC(Play.World()), Clouded + (FMath::Min(1.f, Clouded) - Clouded) * 0.5f, 1e-4);
}

TEST_F(SeasonTest, SeasonCommandsSetTheOverrideAndLogTheWinterLine)
{
    Play.OpenBuiltLevel([](UWorld&) {});
    struct FCase
    {
        const TCHAR* Line;
        int32 Expected;
    };
    const FCase Cases[] = {
        {TEXT("Season.Set Fall"), 2},   {TEXT("Season.Set SUMMER"), 1}, {TEXT("Season.Set Auto"), -1},
        {TEXT("Season.Set wi"), 3},     {TEXT("Season.Set"), -1},       {TEXT("Season.Set spr"), 0},
        {TEXT("Season.Winter"), 3},     {TEXT("Season.Winter 0"), -1},  {TEXT("Season.Winter 1"), 3},
        {TEXT("Season.Set autumn"), 2}, {TEXT("Season.Set AUTO"), -1},  {TEXT("Season.Set banana"), -1},
    };
    for (const FCase& Case : Cases)
    {
        // A fresh capture per row, so a status line printed by an earlier command cannot satisfy
        // this row.
        FLogCapture Log;
        IConsoleManager::Get().ProcessUserConsoleInput(Case.Line, Play.World());
        EXPECT_EQ(UWinterRoadSubsystem::GetSeasonOverride(), Case.Expected) << Case.Line;
        EXPECT_TRUE(Log.Contains(TEXT("Winter: season "))) << Case.Line;
    }
    FLogCapture Log;
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Season.Set autumn"), Play.World());
    EXPECT_TRUE(
        Log.Contains(TEXT("Winter: season Autumn (forced), 0 road pieces (0.0 km), snowy 0.0 km, gritted 0.0 km, "
                          "cover off")));
}

TEST_F(SeasonTest, ClimateStatusListsTheDayInCelsiusAndNowInBothUnits)
{
    Play.OpenBuiltLevel([](UWorld&) {});
    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Summer));
    FLogCapture Log;
    IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Climate.Status"), Play.World());
    // Without a clock the temperature is taken at 12:00 of hour 12.
    EXPECT_NEAR(GetTemperatureNowC(Play.World()), ComputeSeasonalTemperatureC(EGameSeason::Summer, 0.5f, 12.f, 12.0),
                1e-4);
    const FString Now = FormatTemperatureIn(GetTemperatureNowC(Play.World()), false);
    const FString NowF = FormatTemperatureIn(GetTemperatureNowC(Play.World()), true);
    FString Today;
    // Eight entries, from 00:00 to 21:00. The total hour stays at 12.0 for all of them, so the
    // list shows the daily curve under one fixed noise value and not a forecast.
    for (int32 Hour = 0; Hour < 24; Hour += 3)
        Today += FString::Printf(
            TEXT(" %02d:%s"), Hour,
            *FormatTemperatureIn(ComputeSeasonalTemperatureC(EGameSeason::Summer, 0.5f, Hour, 12.0), false));
    EXPECT_TRUE(Log.Contains(FString::Printf(
        TEXT("Climate: Summer 50%% through, now %s / %s (weather included). Today:%s"), *Now, *NowF, *Today)));
    EXPECT_TRUE(Today.StartsWith(TEXT(" 00:")));
    EXPECT_TRUE(Today.EndsWith(TEXT("C")));
}

TEST_F(SeasonTest, SeasonChangeIsAnnouncedAndLeavingWinterWithdrawsOfferedWinterContracts)
{
    OpenLevelWithClock(true);
    UFactoryContractSubsystem* Board = Play.GameInstance()->GetSubsystem<UFactoryContractSubsystem>();
    ASSERT_NE(Board, nullptr);
    Clock->DayNumber = 31; // winter by the calendar
    Play.Step(2);          // the first tick only records the season
    // The same text is expected at the end of the test. Its absence here proves that the later
    // message comes from the change into winter.
    EXPECT_FALSE(LogHasMessage(TEXT("Winter's here -- snow is on the way. Gritters and snow ploughs can take winter "
                                    "contracts now.")));

    // Three contracts separate the cases: a service contract still on offer, one already taken,
    // and an ordinary offer. Only the first may disappear when winter ends.
    FFactoryContract Offered;
    Offered.bIsServiceContract = true;
    const int32 OfferedId = Board->AddExternalContract(Offered);
    FFactoryContract Taken;
    Taken.bIsServiceContract = true;
    Taken.ContractId = 9001;
    // The taken contract goes straight into the active list, skipping the board's own accept step,
    // so it needs an id set by hand.
    Board->ActiveContracts.Add(Taken);
    FFactoryContract Ordinary;
    const int32 OrdinaryId = Board->AddExternalContract(Ordinary);

    // Forcing a season counts as a change just like the calendar does, so one step is enough to
    // trigger the message and the withdrawal.
    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Spring));
    Play.Step(1);
    EXPECT_TRUE(LogHasMessage(TEXT("Spring's here -- the thaw is in, and expect plenty of showers.")));
    EXPECT_FALSE(Board->AvailableContracts.ContainsByPredicate(
        [OfferedId](const FFactoryContract& C) { return C.ContractId == OfferedId; }));
    EXPECT_TRUE(Board->AvailableContracts.ContainsByPredicate(
        [OrdinaryId](const FFactoryContract& C) { return C.ContractId == OrdinaryId; }));
    EXPECT_EQ(Board->ActiveContracts.Num(), 1);

    UWinterRoadSubsystem::SetSeasonOverride(static_cast<int32>(EGameSeason::Winter));
    Play.Step(1);
    EXPECT_TRUE(LogHasMessage(TEXT("Winter's here -- snow is on the way. Gritters and snow ploughs can take winter "
                                   "contracts now.")));
}
