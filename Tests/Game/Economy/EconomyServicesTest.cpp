/*
 * Checks the economy services as a game instance runs them: company records, fuel statistics, the
 * fleet, the money log, and the plain currency and calendar helpers. The fixture chooses the save
 * directory, opens a level with nothing added to it and hands out subsystems by type; the tests
 * then change a subsystem through its calls or public fields and read the result back. Order
 * matters throughout, because day changes, save flushes and merged bookings depend on what was
 * recorded before them. The currency and month checks open no level.
 */
#include <gtest/gtest.h>

#include "Engine/Framework/PlayerController.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Economy/WasteMarketSubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Engine/Framework/World.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"

namespace
{
// gtest builds a new fixture object for each test, so the game instance behind Play and the state
// of its subsystems are not handed from one test to the next.
class EconomyServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the level is opened, so that nothing done while opening it uses another
        // save directory.
        UseOwnSavedDir();
        Play.OpenBuiltLevel([](UWorld&) {});
    }
    template <typename T>
    T* Get() const
    {
        // The game instance owns the subsystem. The pointer is good for as long as Play lives and
        // must not be deleted or kept beyond the test.
        return Play.GameInstance()->GetSubsystem<T>();
    }

    FPlayTest Play;
};

TEST_F(EconomyServicesTest, AirTimeLinesOnlyForNewBests)
{
    UCompanyRecordsSubsystem* Records = Get<UCompanyRecordsSubsystem>();
    TArray<FString> Lines;
    // With no earlier bests all three values are records. The text is rounded for display: 1.26 s
    // shows as 1.3, while 30.4 m shows without decimals as 30.
    Records->LogAirTime(1.26f, 2.f, 30.4f, Lines);
    ASSERT_EQ(Lines.Num(), 3);
    EXPECT_EQ(Lines[0], FString(TEXT("air time 1.3 s")));
    EXPECT_EQ(Lines[1], FString(TEXT("height 2.0 m")));
    EXPECT_EQ(Lines[2], FString(TEXT("distance 30 m")));

    // Clears the pending save left by the first call, so that the check for one below speaks for
    // the second call alone.
    Records->FlushPendingSave();
    // Just the height improves, 2.5 over 2.0; 1.0 s and 10 m stay under 1.26 and 30.4. Lines still
    // held three entries, so a count of one also shows that the call empties the array first.
    Records->LogAirTime(1.0f, 2.5f, 10.f, Lines);
    ASSERT_EQ(Lines.Num(), 1);
    EXPECT_EQ(Lines[0], FString(TEXT("height 2.5 m")));
    EXPECT_TRUE(Records->IsSavePending());
    // The best is kept unrounded and a weaker value does not overwrite it. Had the displayed 1.3
    // been stored, a later 1.28 would wrongly fail to count.
    EXPECT_FLOAT_EQ(Records->RecordsData.BestAirSeconds, 1.26f);

    // Equal values are no record, and nothing is scheduled.
    Records->FlushPendingSave();
    Records->LogAirTime(1.26f, 0.5f, 0.5f, Lines);
    EXPECT_EQ(Lines.Num(), 0);
    EXPECT_FALSE(Records->IsSavePending());
}

TEST_F(EconomyServicesTest, FuelHistoryKeepsSevenDaysNewestFirst)
{
    USorvoEconomySubsystem* Economy = Get<USorvoEconomySubsystem>();
    for (int32 Day = 1; Day <= 9; ++Day)
    {
        // Each day's cost equals its number, so an entry in the history tells which day it came
        // from. The cost must be added before the day advances, or it would land on the following
        // day.
        Economy->AddFuelStats(2.f, float(Day));
        Economy->AdvanceFuelStatsDay();
    }
    ASSERT_EQ(Economy->DailyFuelCostHistory.Num(), 7);
    // Nine days went in and seven stay: index 0 is day 9, index 6 is day 3, and days 1 and 2 have
    // dropped out.
    EXPECT_FLOAT_EQ(Economy->DailyFuelCostHistory[0], 9.f);
    EXPECT_FLOAT_EQ(Economy->DailyFuelCostHistory[6], 3.f);
    EXPECT_FLOAT_EQ(Economy->GetFuelCostToday(), 0.f);
    EXPECT_FLOAT_EQ(Economy->GetFuelCostThisWeek(), 9.f + 8 + 7 + 6 + 5 + 4 + 3);
    // The average runs over everything bought, not over the seven kept days: costs 1 to 9 make 45,
    // nine times 2 litres make 18, which gives 2.5 per litre.
    EXPECT_FLOAT_EQ(Economy->GetAverageFuelCostPerLitre(), 45.f / 18.f);
    Economy->AddFuelStats(0.f, 5.f); // both must be above 0
    EXPECT_FLOAT_EQ(Economy->GetTotalFuelCost(), 45.f);
}

TEST(Currency, SymbolsNamesAndFormatting)
{
    EXPECT_EQ(SymbolForCurrency(ESorvoCurrency::Credits), FString(TEXT("C")));
    EXPECT_EQ(SymbolForCurrency(ESorvoCurrency::Euros), FString(TEXT("\xE2\x82\xAC")));
    // 77 stands for a value outside the named currencies, as a damaged setting might hold. Symbol
    // and name both fall back to pounds, so the two never disagree.
    EXPECT_EQ(SymbolForCurrency(ESorvoCurrency(77)), FString(TEXT("\xC2\xA3")));
    EXPECT_EQ(DisplayNameForCurrency(ESorvoCurrency(77)).ToString(), FString(TEXT("Pounds")));
    // Without a user settings object the currency is pounds.
    EXPECT_EQ(FormatMoney(1234.5f, 2), FString(TEXT("\xC2\xA3" "1,234.50")));
    // The minus goes before the symbol. The literal is split after it because a hex escape takes
    // in every hex digit that follows, so the 12 would otherwise become part of \xA3.
    EXPECT_EQ(FormatMoney(-12.f, 0), FString(TEXT("-\xC2\xA3" "12")));
    // The amount rounds to zero, and the sign goes with it: no "-0" is shown.
    EXPECT_EQ(FormatMoney(-0.001f, 0), FString(TEXT("\xC2\xA3" "0")));
    EXPECT_EQ(FormatMoneySignedText(5.f, 0).ToString(), FString(TEXT("+\xC2\xA3" "5")));
}

TEST(Market, MonthOfDay)
{
    // The values fit months of 30 days counted from day 1: day 30 gives (30 - 1) / 30 = 0, the
    // first month, and day 31 the second. Day 361 wraps round to month 1 after twelve months.
    EXPECT_EQ(UWasteMarketSubsystem::MonthOfDay(1), 1);
    EXPECT_EQ(UWasteMarketSubsystem::MonthOfDay(30), 1);
    EXPECT_EQ(UWasteMarketSubsystem::MonthOfDay(31), 2);
    EXPECT_EQ(UWasteMarketSubsystem::MonthOfDay(360), 12);
    EXPECT_EQ(UWasteMarketSubsystem::MonthOfDay(361), 1);
}

TEST_F(EconomyServicesTest, DeployingNeedsAStoredVehicleThatIsNotInUse)
{
    UFleetManagementSubsystem* Fleet = Get<UFleetManagementSubsystem>();
    const FGuid StoredId = Fleet->AddStoredVehicle(EVehicleType::SorvoTruck);
    // The id and the status are set by hand because no pawn is driven here. Both belong to a
    // vehicle in use, and Vehicles.Last() is the one just added.
    Fleet->ActiveVehicleId = Fleet->AddStoredVehicle(EVehicleType::StarterCollectionTruck);
    Fleet->Vehicles.Last().Status = EVehicleStatus::Active;

    EXPECT_FALSE(Fleet->SetVehicleDeployed(Fleet->ActiveVehicleId, true));
    EXPECT_FALSE(Fleet->SetVehicleDeployed(FGuid::NewGuid(), true));
    EXPECT_TRUE(Fleet->SetVehicleDeployed(StoredId, true));
    FFleetVehicleData Copy;
    ASSERT_TRUE(Fleet->GetVehicleData(StoredId, Copy));
    EXPECT_EQ(Copy.Status, EVehicleStatus::Deployed);
    // A deployed vehicle gives up its bay; -1 means no slot.
    EXPECT_EQ(Copy.ParkingSlotIndex, -1);
    EXPECT_TRUE(Fleet->SetVehicleDeployed(StoredId, true)) << "already deployed: true, no change";
    EXPECT_TRUE(Fleet->SetVehicleDeployed(StoredId, false));
    // Copy is a separate record, so it has to be fetched again after each change to show it.
    ASSERT_TRUE(Fleet->GetVehicleData(StoredId, Copy));
    EXPECT_EQ(Copy.Status, EVehicleStatus::Stored);

    // Values out of range are accepted but clamped: minor and major damage to 0..1, the side of
    // the impact to -1..1. So 3 becomes 1, -1 becomes 0 and -4 becomes -1.
    FVehicleDamageState Wild;
    Wild.Minor = 3.f;
    Wild.Major = -1.f;
    Wild.ImpactSide = -4.f;
    ASSERT_TRUE(Fleet->SetVehicleDamageState(StoredId, Wild));
    ASSERT_TRUE(Fleet->GetVehicleData(StoredId, Copy));
    EXPECT_FLOAT_EQ(Copy.Damage.Minor, 1.f);
    EXPECT_FLOAT_EQ(Copy.Damage.Major, 0.f);
    EXPECT_FLOAT_EQ(Copy.Damage.ImpactSide, -1.f);
}

TEST_F(EconomyServicesTest, DailyReportSumsOnlyTheClosingDay)
{
    UFleetManagementSubsystem* Fleet = Get<UFleetManagementSubsystem>();
    Fleet->CurrentDayNumber = 3;
    Fleet->RecordExpense(EExpenseType::Fuel, 40.f, FGuid(), TEXT("Fuel"));
    Fleet->RecordRevenueNoVehicle(ERevenueType::WasteCollection, 100.f, TEXT("Bins"));
    Fleet->RecordRevenueNoVehicle(ERevenueType::WasteCollection, 20.f, TEXT("Bins"));
    // Starts at 0, so a report that is never broadcast fails the check for day 3.
    int32 Reported = 0;
    Fleet->OnDailyReport.AddLambda([&](const FDailyFinancialReport& Report) { Reported = Report.DayNumber; });
    Fleet->AdvanceFleetDay(4);
    // Booked after the day has changed, so it belongs to day 4. Counted into the closing day it
    // would make the revenue 1119 instead of 120.
    Fleet->RecordRevenueNoVehicle(ERevenueType::WasteCollection, 999.f, TEXT("Bins"));

    EXPECT_EQ(Reported, 3);
    EXPECT_EQ(Fleet->CurrentDayNumber, 4);
    EXPECT_FLOAT_EQ(Fleet->LatestDailyReport.TotalRevenue, 120.f);
    EXPECT_FLOAT_EQ(Fleet->LatestDailyReport.TotalExpenses, 40.f);
    EXPECT_FLOAT_EQ(Fleet->LatestDailyReport.NetProfit, 80.f);
    // One entry for each day: the two bookings of day 3 merged into 120, and the 999 of day 4
    // stands apart.
    EXPECT_EQ(Fleet->RevenueHistory.Num(), 2);
}

TEST_F(EconomyServicesTest, RespawnRefusesWithReasonsAndReplacesTheActiveVehicle)
{
    UFleetManagementSubsystem* Fleet = Get<UFleetManagementSubsystem>();
    FString Reason;
    EXPECT_FALSE(Fleet->RespawnActiveVehicleAt(nullptr, FTransform::Identity, Reason));
    EXPECT_EQ(Reason, FString(TEXT("No controller to possess the vehicle with.")));

    APlayerController* Controller = Play.PlayerController();
    ASSERT_NE(Controller, nullptr);
    Controller->UnPossess();
    EXPECT_FALSE(Fleet->RespawnActiveVehicleAt(Controller, FTransform::Identity, Reason));
    EXPECT_EQ(Reason, FString(TEXT("No active vehicle to respawn.")));

    ASorvoVanPawn* Van = Play.Spawn<ASorvoVanPawn>();
    Controller->Possess(Van);
    // An id that matches no record gets past the check for an active vehicle and fails at the
    // lookup. The refusal must leave the player in the old pawn.
    Fleet->ActiveVehicleId = FGuid::NewGuid();
    EXPECT_FALSE(Fleet->RespawnActiveVehicleAt(Controller, FTransform::Identity, Reason));
    EXPECT_EQ(Reason, FString(TEXT("Active vehicle not found in the fleet.")));
    EXPECT_EQ(Controller->GetPawn(), Van);

    // The made-up id is cleared first, so that the starting fleet is set up from the van with no
    // active vehicle named.
    Fleet->ActiveVehicleId = FGuid();
    Fleet->InitializeStartingFleet(Van);
    ASSERT_EQ(Fleet->Vehicles.Num(), 1);
    EXPECT_EQ(Fleet->Vehicles[0].VehicleName, FString(TEXT("Old Transit Van")));
    FTransform Target;
    Target.SetLocation(FVector(500.0, 0.0, 0.0));
    ASSERT_TRUE(Fleet->RespawnActiveVehicleAt(Controller, Target, Reason));
    ASorvoVanPawn* NewVan = Cast<ASorvoVanPawn>(Controller->GetPawn());
    ASSERT_NE(NewVan, nullptr);
    // Respawning makes a new actor and possesses it. The old pointer is compared by address and
    // not followed, since its actor has been replaced.
    EXPECT_NE(NewVan, Van);
    EXPECT_DOUBLE_EQ(NewVan->GetActorLocation().X, 500.0);
}
} // namespace

namespace
{
TEST(EconomyServicesClock, MoneyLogEntriesCarryTheHourOfTheLevelsClock)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ADayNightCycleManager* Clock = nullptr;
    // The clock is spawned by the callback that builds the level, which is why this test opens its
    // own level instead of using the fixture, whose callback is empty.
    Play.OpenBuiltLevel([&](UWorld& World) { Clock = World.SpawnActor<ADayNightCycleManager>(); });
    ASSERT_NE(Clock, nullptr);
    UCompanyRecordsSubsystem* Records = Play.GameInstance()->GetSubsystem<UCompanyRecordsSubsystem>();
    Clock->TimeOfDay = 9.25f;
    Records->LogTransaction(ECompanyTransactionCategory::Fuel, -20.f, TEXT("Fuel at the harbour pumps"));
    ASSERT_EQ(Records->RecordsData.Transactions.Num(), 1);
    EXPECT_FLOAT_EQ(Records->RecordsData.Transactions[0].TimeOfDay, 9.25f);
    // Merged straight after: the entry takes the present hour.
    Clock->TimeOfDay = 9.5f;
    // Same category and same text as the entry before, so the booking joins it: still one
    // transaction, with MergedCount telling how many went in.
    Records->LogTransaction(ECompanyTransactionCategory::Fuel, -5.f, TEXT("Fuel at the harbour pumps"));
    ASSERT_EQ(Records->RecordsData.Transactions.Num(), 1);
    EXPECT_EQ(Records->RecordsData.Transactions[0].MergedCount, 2);
    EXPECT_FLOAT_EQ(Records->RecordsData.Transactions[0].TimeOfDay, 9.5f);
}
} // namespace
