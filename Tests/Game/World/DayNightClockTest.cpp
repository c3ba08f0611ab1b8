// The game clock: its pace, hourly saves, skipping time, the midnight roll-over and its order, the
// calendar, operating hours and the clock's restore at level start.
#include "DayNightTestFixture.h"
#include "Engine/Config/ConfigCache.h"
#include "Kelpmoor/Economy/DaySummarySubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteEconomySettings.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Events/RivalSubsystem.h"
#include "Kelpmoor/Events/TirednessSubsystem.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Regions/RegionSubsystem.h"
#include "Kelpmoor/UI/SorvoFrontEndSettings.h"

#include <limits>

namespace {
// Watches every daily step of the roll-over. Before each day every watched subsystem is put in a known
// state; at each notification the trace records which steps have already run for the new day, as a
// string with one letter per step in the fixed order (a '-' for a step not yet run).
class FRollOverTrace
{
public:
    FRollOverTrace(UGameInstance* Instance, ADayNightCycleManager* InClock) : Clock(InClock)
    {
        Save = Instance->GetSubsystem<USorvoSaveSubsystem>();
        Summary = Instance->GetSubsystem<UDaySummarySubsystem>();
        Market = Instance->GetSubsystem<UWasteMarketSubsystem>();
        Contracts = Instance->GetSubsystem<UFactoryContractSubsystem>();
        Haulage = Instance->GetSubsystem<UContainerHaulageSubsystem>();
        Production = Instance->GetSubsystem<UProductionSubsystem>();
        Rivals = Instance->GetSubsystem<URivalSubsystem>();
        Economy = Instance->GetSubsystem<USorvoEconomySubsystem>();
        Fleet = Instance->GetSubsystem<UFleetManagementSubsystem>();
        Tiredness = Instance->GetSubsystem<UTirednessSubsystem>();

        Summary->OnDaySummaryReady.AddLambda([this](const FDaySummaryStats&) { Record(TEXT("summary")); });
        Market->OnMarketDayAdvanced.AddLambda([this](int32 Day) {
            MarketDay = Day;
            Record(TEXT("market"));
        });
        Contracts->OnContractGenerated.AddLambda([this](const FFactoryContract&) { Record(TEXT("contract")); });
        Fleet->OnDailyReport.AddLambda([this](const FDailyFinancialReport&) { Record(TEXT("fleet")); });
        Tiredness->OnSleepStrikesReset.AddLambda([this]() { Record(TEXT("tiredness")); });
        Clock->OnDayAdvanced.AddLambda([this](int32 Day) {
            Record(FString::Printf("day %d", Day));
            Arm();
        });
        Arm();
    }

    ~FRollOverTrace()
    {
        Summary->OnDaySummaryReady.Clear();
        Market->OnMarketDayAdvanced.Clear();
        Contracts->OnContractGenerated.Clear();
        Fleet->OnDailyReport.Clear();
        Tiredness->OnSleepStrikesReset.Clear();
        Clock->OnDayAdvanced.Clear();
    }

    TArray<FString> Lines;

private:
    void Arm()
    {
        Summary->LastSummary.DayNumber = -1;
        MarketDay = -1;
        Contracts->AvailableContracts.Empty();
        Haulage->CurrentDay = -1;
        Production->Data.OrdersDay = -1;
        Rivals->RivalData.LastDay = -1;
        Economy->FuelCostToday = 1.f;
        Fleet->LatestDailyReport.DayNumber = -100;
        Fleet->CurrentDayNumber = Clock->DayNumber;
        Tiredness->StrikeCount = 1;
        Tiredness->LastStrikeDayNumber = -100;
    }

    void Record(const FString& Event)
    {
        const int32 Day = Clock->DayNumber;
        FSavedClock Saved;
        const bool bDone[] = {
            Summary->LastSummary.DayNumber == Day - 1,
            MarketDay == Day,
            Contracts->AvailableContracts.Num() > 0,
            Haulage->CurrentDay == Day,
            Production->Data.OrdersDay == Day,
            Rivals->RivalData.LastDay == Day,
            Economy->FuelCostToday == 0.f,
            Fleet->LatestDailyReport.DayNumber == Day - 1,
            Tiredness->StrikeCount == 0,
            // The clock is saved last, after the broadcast.
            Save->LoadClock(Saved) && Saved.bValid && Saved.DayNumber == Day,
        };
        const TCHAR Letters[] = TEXT("SMCHPRFLTK");
        FString Steps;
        for (int32 i = 0; i < 10; ++i)
            Steps += bDone[i] ? FString::Printf("%c", Letters[i]) : FString(TEXT("-"));
        Lines.Add(FString::Printf("%s %s", *Event, *Steps));
    }

    ADayNightCycleManager* Clock;
    USorvoSaveSubsystem* Save;
    UDaySummarySubsystem* Summary;
    UWasteMarketSubsystem* Market;
    UFactoryContractSubsystem* Contracts;
    UContainerHaulageSubsystem* Haulage;
    UProductionSubsystem* Production;
    URivalSubsystem* Rivals;
    USorvoEconomySubsystem* Economy;
    UFleetManagementSubsystem* Fleet;
    UTirednessSubsystem* Tiredness;
    int32 MarketDay = -1;
};

FString ExpectedRollOver(int32 NewDay)
{
    return FString::Printf("summary S---------\nmarket SM--------\ncontract SMC-------\nfleet SMCHPRFL--\n"
                           "tiredness SMCHPRFLT-\nday %d SMCHPRFLT-\n",
                           NewDay);
}

std::string Joined(const TArray<FString>& Lines)
{
    std::string Text;
    for (const FString& Line : Lines)
        Text += Line.Std() + "\n";
    return Text;
}
} // namespace

TEST_F(DayNightTest, SkippedDayRunsTheDailyWorkInOrderThenBroadcastsAndSaves)
{
    ADayNightCycleManager* Clock = OpenClockLevel();
    ASSERT_NE(Clock, nullptr);
    FRollOverTrace Trace(Play->GameInstance(), Clock);

    Clock->AdvanceTimeByHours(24.f);

    EXPECT_EQ(Joined(Trace.Lines), ExpectedRollOver(2).Std());
    EXPECT_EQ(Clock->GetDayNumber(), 2);
    EXPECT_FLOAT_EQ(Clock->GetTimeOfDay(), 8.f);
    const FSavedClock Saved = SavedClock();
    EXPECT_TRUE(Saved.bValid);
    EXPECT_EQ(Saved.DayNumber, 2);
    EXPECT_FLOAT_EQ(Saved.TimeOfDay, 8.f);
}

TEST_F(DayNightTest, FiftyHoursFromEightPmRollOverTwiceAndEndAtTenPm)
{
    ADayNightCycleManager* Clock = OpenClockLevel();
    ASSERT_NE(Clock, nullptr);
    Clock->SetClock(4, 20.f);
    FRollOverTrace Trace(Play->GameInstance(), Clock);

    Clock->AdvanceTimeByHours(50.f);

    EXPECT_EQ(Joined(Trace.Lines), (ExpectedRollOver(5) + ExpectedRollOver(6)).Std());
    EXPECT_EQ(Clock->GetDayNumber(), 6);
    EXPECT_NEAR(Clock->GetTimeOfDay(), 22.f, 1e-4);
    EXPECT_EQ(SavedClock().DayNumber, 6);
}

TEST_F(DayNightTest, NoGameInstanceStepsStillBroadcastTheNewDay)
{
    // A clock outside any game instance: no daily work, but the day still moves on and is announced.
    UWorld* World = UWorld::CreateWorld(EWorldType::Game, nullptr, TEXT("Loose"));
    ADayNightCycleManager* Clock = World->SpawnActor<ADayNightCycleManager>();
    ASSERT_NE(Clock, nullptr);
    TArray<int32> Days;
    Clock->OnDayAdvanced.AddLambda([&](int32 Day) { Days.Add(Day); });
    Clock->AdvanceTimeByHours(40.f); // lands exactly on midnight: that counts as the next day
    EXPECT_EQ(Days, TArray<int32>({2, 3}));
    EXPECT_NEAR(Clock->GetTimeOfDay(), 0.f, 1e-4);

    // A skip too long for a float hour to count down (and longer than the calendar goes) ends on the
    // calendar's last day instead of looping for ever.
    Days.Empty();
    Clock->SetClock(std::numeric_limits<int32>::max() - 2, 8.f);
    Clock->AdvanceTimeByHours(6.0e8f); // a whole number of days
    EXPECT_EQ(Days, TArray<int32>({std::numeric_limits<int32>::max() - 1, std::numeric_limits<int32>::max()}));
    EXPECT_FLOAT_EQ(Clock->GetTimeOfDay(), 8.f);
    World->DestroyWorld();
    World->MarkAsGarbage();
}

TEST_F(DayNightTest, ClockRunsAtTheDayLengthAndSavesOncePerGameHour)
{
    ADayNightCycleManager* Clock = OpenClockLevel();
    ASSERT_NE(Clock, nullptr);
    EXPECT_FALSE(SavedClock().bValid) << "no save at level start";

    // Default 1800 s a day: one game hour is 75 real seconds.
    Play->FixedDt = 75.f;
    Play->Step(1);
    EXPECT_NEAR(Clock->GetTimeOfDay(), 9.f, 1e-4);
    FSavedClock Saved = SavedClock();
    EXPECT_TRUE(Saved.bValid);
    EXPECT_NEAR(Saved.TimeOfDay, 9.f, 1e-4);

    // Within the same hour nothing more is written.
    Play->FixedDt = 30.f;
    Play->Step(1);
    EXPECT_NEAR(Clock->GetTimeOfDay(), 9.4f, 1e-4);
    EXPECT_NEAR(SavedClock().TimeOfDay, 9.f, 1e-4);

    // The level's own day length wins over the settings.
    Clock->DayLengthRealSecondsOverride = 240.f; // 10 s a game hour
    Play->FixedDt = 10.f;
    Play->Step(1);
    EXPECT_NEAR(Clock->GetTimeOfDay(), 10.4f, 1e-3);
    EXPECT_NEAR(SavedClock().TimeOfDay, 10.4f, 1e-3);

    // A day length of 0 in the settings is taken as one second a day.
    UWasteEconomySettings* Economy = GetMutableDefault<UWasteEconomySettings>();
    const float Before = Economy->DayLengthRealSeconds;
    Economy->DayLengthRealSeconds = 0.f;
    Clock->DayLengthRealSecondsOverride = 0.f;
    Play->FixedDt = 0.125f;
    Play->Step(1);
    Economy->DayLengthRealSeconds = Before;
    EXPECT_NEAR(Clock->GetTimeOfDay(), 13.4f, 1e-3);
}

TEST_F(DayNightTest, AFrameLongerThanADayRollsOverOncePerFrame)
{
    ADayNightCycleManager* Clock = OpenClockLevel(); // no sun: the clock still counts
    ASSERT_NE(Clock, nullptr);
    TArray<int32> Days;
    Clock->OnDayAdvanced.AddLambda([&](int32 Day) { Days.Add(Day); });

    Play->FixedDt = 1800.f * 50.f / 24.f; // 50 game hours
    Play->Step(1);
    EXPECT_EQ(Days, TArray<int32>({2}));
    EXPECT_EQ(Clock->GetDayNumber(), 2);
    EXPECT_NEAR(Clock->GetTimeOfDay(), 34.f, 1e-3);

    Play->FixedDt = 0.001f;
    Play->Step(1);
    EXPECT_EQ(Days, TArray<int32>({2, 3}));
    EXPECT_NEAR(Clock->GetTimeOfDay(), 10.f, 1e-3);
    Clock->OnDayAdvanced.Clear();
}

TEST_F(DayNightTest, SkippingNothingOrBackwardsChangesNothing)
{
    ADayNightCycleManager* Clock = OpenClockLevel();
    ASSERT_NE(Clock, nullptr);
    int32 RollOvers = 0;
    Clock->OnDayAdvanced.AddLambda([&](int32) { ++RollOvers; });

    // Backwards, not a number or endless: the clock stays where it is.
    for (float Hours : {-5.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        Clock->AdvanceTimeByHours(Hours);
        EXPECT_EQ(Clock->GetDayNumber(), 1) << Hours;
        EXPECT_FLOAT_EQ(Clock->GetTimeOfDay(), 8.f) << Hours;
    }

    Clock->SetClock(1, 23.5f);
    Clock->AdvanceTimeByHours(0.f);
    EXPECT_FLOAT_EQ(Clock->GetTimeOfDay(), 23.5f);
    EXPECT_EQ(RollOvers, 0);
    EXPECT_FALSE(SavedClock().bValid);

    // A skip within the day leaves the save to the next tick.
    Clock->SetClock(1, 10.f);
    Clock->AdvanceTimeByHours(3.f);
    EXPECT_FALSE(SavedClock().bValid);
    Play->Step(1);
    EXPECT_NEAR(SavedClock().TimeOfDay, 13.f, 1e-3);
    Clock->OnDayAdvanced.Clear();
}

TEST_F(DayNightTest, SetClockClampsAndDefersTheSaveToTheNextWholeHour)
{
    ADayNightCycleManager* Clock = OpenClockLevel();
    ASSERT_NE(Clock, nullptr);
    int32 RollOvers = 0;
    Clock->OnDayAdvanced.AddLambda([&](int32) { ++RollOvers; });

    Clock->SetClock(0, 25.f);
    EXPECT_EQ(Clock->GetDayNumber(), 1);
    EXPECT_FLOAT_EQ(Clock->GetTimeOfDay(), 23.9999f);
    EXPECT_EQ(Clock->LastSavedGameHour, 23);
    Clock->SetClock(-3, -2.f);
    EXPECT_EQ(Clock->GetDayNumber(), 1);
    EXPECT_FLOAT_EQ(Clock->GetTimeOfDay(), 0.f);
    // A broken hour from the host keeps the hour and leaves the saved hour sound.
    Clock->SetClock(5, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Clock->GetDayNumber(), 5);
    EXPECT_FLOAT_EQ(Clock->GetTimeOfDay(), 0.f);
    EXPECT_EQ(Clock->LastSavedGameHour, 4 * 24);

    Clock->SetClock(0, 25.f);
    Play->FixedDt = 1e-4f; // still 23:59 after this frame
    Play->Step(1);
    EXPECT_FALSE(SavedClock().bValid);
    EXPECT_EQ(RollOvers, 0);

    Play->FixedDt = 75.f;
    Play->Step(1); // past midnight
    EXPECT_EQ(RollOvers, 1);
    EXPECT_EQ(SavedClock().DayNumber, 2);
    Clock->OnDayAdvanced.Clear();
}

TEST_F(DayNightTest, OperatingHoursAcrossMidnightAndEmptyWindows)
{
    ADayNightCycleManager* Clock = OpenClockLevel();
    ASSERT_NE(Clock, nullptr);
    struct FCase
    {
        float Open, Close, Hour;
        bool bOpen;
    };
    const FCase Cases[] = {
        {22, 6, 23.f, true}, {22, 6, 5.99f, true}, {22, 6, 6.f, false}, {22, 6, 22.f, true}, {22, 6, 12.f, false},
        {6, 6, 0.f, false},  {6, 6, 6.f, false},   {6, 6, 12.f, false}, {8, 18, 8.f, true},  {8, 18, 18.f, false},
    };
    for (const FCase& Case : Cases)
    {
        Clock->SetClock(1, Case.Hour);
        EXPECT_EQ(Clock->IsWithinOperatingHours(Case.Open, Case.Close), Case.bOpen)
            << "(" << Case.Open << ", " << Case.Close << ") at " << Case.Hour;
    }
}

TEST_F(DayNightTest, CalendarMonthsYearsAndTotalHours)
{
    ADayNightCycleManager* Clock = OpenClockLevel();
    ASSERT_NE(Clock, nullptr);
    struct FCase
    {
        int32 Day, Month, Year;
    };
    const FCase Cases[] = {{1, 1, 1}, {30, 1, 1}, {31, 2, 1}, {360, 12, 1}, {361, 1, 2}, {721, 1, 3}};
    for (const FCase& Case : Cases)
    {
        Clock->SetClock(Case.Day, 6.5f);
        EXPECT_EQ(Clock->GetMonth(), Case.Month) << "day " << Case.Day;
        EXPECT_EQ(Clock->GetYear(), Case.Year) << "day " << Case.Day;
        EXPECT_DOUBLE_EQ(Clock->GetTotalGameHours(), (Case.Day - 1) * 24.0 + 6.5);
    }
}

TEST_F(DayNightTest, BatchedSavesAndTheLevelsEndCarryTheClockAndTheNextLevelContinues)
{
    ADayNightCycleManager* Clock = OpenClockLevel();
    ASSERT_NE(Clock, nullptr);
    Clock->SetClock(3, 14.25f);
    Save->SaveGameNow();
    EXPECT_EQ(SavedClock().DayNumber, 3);
    EXPECT_FLOAT_EQ(SavedClock().TimeOfDay, 14.25f);

    // Leaving the level saves the clock; the next level's clock (and the fleet's day) pick it up.
    Clock->SetClock(7, 5.5f);
    ADayNightCycleManager* Next = OpenClockLevel(false, TEXT("NextTown"));
    ASSERT_NE(Next, nullptr);
    EXPECT_EQ(Next->GetDayNumber(), 7);
    EXPECT_FLOAT_EQ(Next->GetTimeOfDay(), 5.5f);
    EXPECT_EQ(Next->LastSavedGameHour, Next->GetWholeGameHour());
    EXPECT_EQ(Play->GameInstance()->GetSubsystem<UFleetManagementSubsystem>()->CurrentDayNumber, 7);
}

TEST_F(DayNightTest, RestoreClampsTheSaveIgnoresAnInvalidOneAndPrefersARegionHandOver)
{
    struct FCase
    {
        bool bValid;
        int32 Day;
        float Hour;
        int32 ExpectedDay;
        float ExpectedHour;
    };
    const FCase Cases[] = {
        {true, 0, 30.f, 1, 23.999f},
        {true, 12, -1.f, 12, 0.f},
        {false, 9, 3.f, 1, 8.f},
    };
    int32 Index = 0;
    for (const FCase& Case : Cases)
    {
        Save->ModifySave(TEXT("the clock"), [&](USorvoSaveGame* Object) {
            Object->Clock.bValid = Case.bValid;
            Object->Clock.DayNumber = Case.Day;
            Object->Clock.TimeOfDay = Case.Hour;
        });
        ADayNightCycleManager* Clock = OpenClockLevel(false, FString::Printf("Town%d", Index++));
        ASSERT_NE(Clock, nullptr);
        EXPECT_EQ(Clock->GetDayNumber(), Case.ExpectedDay) << "saved day " << Case.Day;
        EXPECT_FLOAT_EQ(Clock->GetTimeOfDay(), Case.ExpectedHour) << "saved hour " << Case.Hour;
        // Gone before the next case is written, so its end-of-play save does not overwrite that case.
        Clock->Destroy();
    }

    // A region travel's clock wins over the save, unchanged.
    Save->SaveClock(20, 10.f);
    Play->GameInstance()->GetSubsystem<URegionSubsystem>()->SetPendingClock(31, 2.5f);
    ADayNightCycleManager* Clock = OpenClockLevel(false, TEXT("RegionTown"));
    ASSERT_NE(Clock, nullptr);
    EXPECT_EQ(Clock->GetDayNumber(), 31);
    EXPECT_FLOAT_EQ(Clock->GetTimeOfDay(), 2.5f);
}

TEST_F(DayNightTest, NothingIsSavedInTheMainMenuLevel)
{
    USorvoFrontEndSettings* FrontEnd = GetMutableDefault<USorvoFrontEndSettings>();
    const FName Before = FrontEnd->MainMenuLevelName;
    FrontEnd->MainMenuLevelName = FName(TEXT("MenuTown_0"));
    ADayNightCycleManager* Clock = OpenClockLevel(false, TEXT("MenuTown"));
    ASSERT_NE(Clock, nullptr);

    Play->FixedDt = 75.f;
    Play->Step(3);
    Clock->AdvanceTimeByHours(24.f);
    EXPECT_EQ(Clock->GetDayNumber(), 2);
    EXPECT_EQ(Clock->LastSavedGameHour, Clock->GetWholeGameHour());
    EXPECT_FALSE(SavedClock().bValid);
    FrontEnd->MainMenuLevelName = Before;
}

TEST_F(DayNightTest, FindDayNightCycleManagerFollowsTheWorld)
{
    ADayNightCycleManager* First = OpenClockLevel();
    ASSERT_NE(First, nullptr);
    EXPECT_EQ(FindDayNightCycleManager(First), First);
    EXPECT_EQ(FindDayNightCycleManager(nullptr), nullptr);

    ADayNightCycleManager* Second = OpenClockLevel(false, TEXT("OtherTown"));
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(FindDayNightCycleManager(Play->World()), Second);

    Second->Destroy();
    Play->Step(1);
    EXPECT_EQ(FindDayNightCycleManager(Play->World()), nullptr);
}

TEST_F(DayNightTest, FindDayNightCycleManagerPassesOverAKeptClockOnItsWayOut)
{
    ADayNightCycleManager* First = OpenClockLevel();
    ASSERT_NE(First, nullptr);
    ADayNightCycleManager* Spare = Play->World()->SpawnActor<ADayNightCycleManager>();
    ASSERT_NE(Spare, nullptr);
    // The first clock is the one found and kept; asking again keeps to it.
    ASSERT_EQ(FindDayNightCycleManager(Play->World()), First);
    EXPECT_EQ(FindDayNightCycleManager(Spare), First);

    // Destroyed, it is passed over at once for the other clock of the same world.
    First->Destroy();
    EXPECT_EQ(FindDayNightCycleManager(Play->World()), Spare);
    Play->Step(1);
    EXPECT_EQ(FindDayNightCycleManager(Play->World()), Spare);
}
