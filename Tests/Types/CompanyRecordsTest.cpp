/*
 * Covers the company's books: how a change of funds is logged, merged, capped and totalled, and
 * how daily profit is worked out from it. The FMoneyLog fixture gives each of its tests empty
 * records and a Log helper that fills in a typical change. The time since the previous change is
 * passed in by the test, so merging can be tested without a clock. The remaining tests pin field
 * layouts, defaults, revenue history and the archive round trip.
 */
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Types/RecordLayout.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

namespace {
using ECat = ECompanyTransactionCategory;
// Seconds since the previous change, far beyond the merge window, so that an entry logged with it
// stands on its own.
constexpr double LongAgo = 1e9;

struct FMoneyLog : public ::testing::Test
{
    FCompanyRecordsSaveData Records;

    // The defaults describe one and the same change, so a test names just what it varies. Returns
    // whether the change was recorded.
    bool Log(ECat Category, float Amount, double SecondsSincePrevious = LongAgo, int32 Day = 3,
             const TCHAR* Description = TEXT("Pump 2"), float TimeOfDay = 9.f)
    {
        FCompanyFundsChange Change;
        Change.Category = Category;
        Change.Amount = Amount;
        Change.Description = Description;
        Change.Day = Day;
        Change.TimeOfDay = TimeOfDay;
        return Records.LogFundsChange(Change, SecondsSincePrevious);
    }
};
} // namespace

// Saves read fields by name in this order.
TEST(CompanyRecords, FieldsInDeclaredOrderWithTheirKinds)
{
    constexpr EPropertyKind E = EPropertyKind::Editable, R = EPropertyKind::ReadOnly, P = EPropertyKind::Plain;
    // The full list in order: a new category placed anywhere but at the end would shift the values
    // of those after it.
    ExpectEnumNames<ECompanyTransactionCategory>(
        {"WasteSale", "ContractReward", "ContainerHaulage", "Fuel", "VehiclePurchase", "VehicleSale", "Upgrade",
         "UpgradeSale", "SiteFee", "Facility", "Region", "Fine", "AIHelper", "Processing", "Bonus",
         "BusinessPurchase", "BusinessSale", "Other", "Repair", "Recovery", "FastTravel"});
    ExpectEnumNames<EExpenseType>({"Fuel", "VehiclePurchase", "Upgrade", "Processing", "Facility", "SiteFee",
                                   "Operating", "Employee", "Maintenance", "Repair"});
    ExpectEnumNames<ERevenueType>({"WasteCollection", "Recycling", "Processing", "ContractReward", "Other"});
    ExpectEnumNames<EZedivIvaMood>({"Happy", "Concerned", "Deadpan", "Disgusted"});

    ExpectLayout<FCompanyTransaction>(R, {"Category", "Amount", "Description", "Day", "TimeOfDay", "MergedCount"});
    ExpectLayout<FCompanyExpense>(R, {"Type", "VehicleId", "Amount", "DayNumber", "Location", "Description"});
    ExpectLayout<FCompanyRevenue>(R, {"Type", "Amount", "DayNumber", "Description"});
    ExpectLayout<FDailyFinancialReport>(
        R, {"DayNumber", "RevenueByType", "ExpenseByType", "TotalRevenue", "TotalExpenses", "NetProfit"});
    ExpectLayout<FCompletedContractRecord>(R, {"Name", "Kind", "Detail", "RewardCredits", "RewardEXP",
                                               "EarlyBonusMultiplier", "Day", "TimeOfDay"});
    ExpectLayout<FCompanyRecordsSaveData>(
        P, {"Transactions", "Trades", "Contracts", "Collection", "LifetimeIncome", "LifetimeOutgoings",
            "IncomeByCategory", "OutgoingsByCategory", "TotalContractsCompleted", "TotalContractEarnings",
            "BestAirSeconds", "BestAirHeightM", "BestAirDistanceM", "DayBooks"});
    ExpectLayout<FCompanyDayBooks>(R, {"Day", "Income", "Outgoings"});
    ExpectLayout<FDaySummaryGradeLines>(E, {"Grade", "Lines"});
    ExpectLayout<FDaySummaryStats>(R, {"DayNumber", "BinsCollected", "Tonnes", "Earnings", "Fines", "BestStreak",
                                       "Score", "Grade", "RayLine", "RayMood", "RayAfterMood", "bCrewBooks", "Costs"});
    ExpectLayout<FDaySummarySaveData>(P, {"bValid", "Bins", "WasteKg", "Earnings", "Fines", "BestStreak"});
}

TEST(CompanyRecords, DefaultsThatDifferFromZero)
{
    // The merged count starts at 1 because an entry stands for its own change; each merge adds one
    // to it.
    ExpectDefaults<FCompanyTransaction>({{"Category", "Other"}, {"Day", 1}, {"MergedCount", 1}});
    // A multiplier of 1 leaves the reward as it is, where a zero default would wipe it out.
    ExpectDefaults<FCompletedContractRecord>({{"EarlyBonusMultiplier", 1}, {"Day", 1}});
    ExpectDefaults<FCompanyExpense>({{"Type", "Operating"}});
    ExpectDefaults<FCompanyRevenue>({{"Type", "Other"}});
    ExpectDefaults<FDaySummaryStats>({{"RayMood", "Happy"}, {"RayAfterMood", "Happy"}});
    EXPECT_EQ(StaticEnum<ECompanyTransactionCategory>()->NumEnums(), 21);
    // 21 categories numbered from 0 put FastTravel at 20.
    EXPECT_EQ(StaticEnum<ECompanyTransactionCategory>()->GetNameStringByValue(20), FString(TEXT("FastTravel")));
}

TEST_F(FMoneyLog, ChangesTooSmallToCountLeaveEverythingAlone)
{
    // The limit works on the size of the change, whatever its sign, and 0.005 itself still counts
    // as too small. Such a change must not touch the totals either, or the log and the totals
    // would drift apart.
    for (const float Amount : {0.004f, -0.004f, 0.005f, 0.f})
    {
        EXPECT_FALSE(Log(ECat::WasteSale, Amount)) << Amount;
    }
    EXPECT_EQ(Records.Transactions.Num(), 0);
    EXPECT_EQ(Records.LifetimeIncome, 0.f);
    EXPECT_EQ(Records.LifetimeOutgoings, 0.f);
    EXPECT_EQ(Records.IncomeByCategory.Num(), 0);

    // Just over the limit is recorded, which pins the threshold from the other side.
    EXPECT_TRUE(Log(ECat::WasteSale, 0.006f));
    EXPECT_EQ(Records.Transactions.Num(), 1);
}

TEST_F(FMoneyLog, LikeChangesWithinTheWindowMergeIntoTheNewestEntry)
{
    Log(ECat::Fuel, -20.f, LongAgo, 3, TEXT("Pump 2"), 9.0f);
    // Same category, sign, day and description, 3 s after the first, so it falls within the
    // window.
    Log(ECat::Fuel, -20.f, 3.0, 3, TEXT("Pump 2"), 9.5f);

    ASSERT_EQ(Records.Transactions.Num(), 1);
    const FCompanyTransaction& Entry = Records.Transactions[0];
    EXPECT_EQ(Entry.MergedCount, 2);
    // The amounts add up, -20 and -20 to -40, and the entry takes on the later time of day.
    EXPECT_FLOAT_EQ(Entry.Amount, -40.f);
    EXPECT_FLOAT_EQ(Entry.TimeOfDay, 9.5f);
    // Outgoings are kept as positive sums, although the entry itself holds a negative amount.
    EXPECT_FLOAT_EQ(Records.LifetimeOutgoings, 40.f);
    EXPECT_FLOAT_EQ(Records.OutgoingsByCategory.FindRef(ECat::Fuel), 40.f);
    // Fuel is not a trade category, so the separate trades list stays empty.
    EXPECT_EQ(Records.Trades.Num(), 0);
}

TEST_F(FMoneyLog, AnyDifferenceStartsANewEntry)
{
    struct FCase
    {
        const char* Why;
        ECat Category;
        float Amount;
        double SecondsSince;
        int32 Day;
        const TCHAR* Description;
    };
    // Each row differs from the default fuel change in one respect, so a failure names the
    // condition that was missed. The first is 6 s later, while the 3 s of the merge test above is
    // still inside the window.
    const FCase Cases[] = {
        {"window passed", ECat::Fuel, -20.f, 6.0, 3, TEXT("Pump 2")},
        {"other category", ECat::Repair, -20.f, 1.0, 3, TEXT("Pump 2")},
        {"other sign", ECat::Fuel, 20.f, 1.0, 3, TEXT("Pump 2")},
        {"other day", ECat::Fuel, -20.f, 1.0, 4, TEXT("Pump 2")},
        {"other description", ECat::Fuel, -20.f, 1.0, 3, TEXT("Pump 3")},
    };
    for (const FCase& Case : Cases)
    {
        FCompanyRecordsSaveData Fresh;
        // The fixture is set up once per test, not per row, so the records are emptied by hand
        // before each case.
        Records = Fresh;
        Log(ECat::Fuel, -20.f);
        Log(Case.Category, Case.Amount, Case.SecondsSince, Case.Day, Case.Description);
        EXPECT_EQ(Records.Transactions.Num(), 2) << Case.Why;
        // The newest entry must be the second change on its own, not one that had been merged
        // into.
        EXPECT_EQ(Records.Transactions.Last().MergedCount, 1) << Case.Why;
    }
}

TEST_F(FMoneyLog, DescriptionsMatchWhateverTheirCase)
{
    Log(ECat::Fuel, -20.f, 1.0, 3, TEXT("Pump 2"));
    // FString's equality ignores case, so these two descriptions count as the same.
    Log(ECat::Fuel, -20.f, 1.0, 3, TEXT("pump 2"));
    ASSERT_EQ(Records.Transactions.Num(), 1);
    EXPECT_EQ(Records.Transactions[0].MergedCount, 2);
}

TEST_F(FMoneyLog, OnlyTheNewestEntryTakesAMerge)
{
    Log(ECat::Fuel, -10.f);
    Log(ECat::Repair, -50.f, 1.0);
    // It matches the first entry in everything, but the repair is now the newest. Merging past it
    // would put the log out of order.
    Log(ECat::Fuel, -10.f, 1.0);
    EXPECT_EQ(Records.Transactions.Num(), 3);
}

TEST_F(FMoneyLog, KeepsTheNewestThousandEntries)
{
    for (int32 Index = 0; Index < 1001; ++Index)
    {
        // Amounts run from 1 to 1001, so each entry can be told by its amount. The default LongAgo
        // keeps them from merging.
        Log(ECat::WasteSale, 1.f + Index);
    }
    ASSERT_EQ(Records.Transactions.Num(), 1000);
    // The entry of amount 1 was dropped from the front, which leaves 2 as the oldest.
    EXPECT_FLOAT_EQ(Records.Transactions[0].Amount, 2.f);
    // The sum of 1 to 1001 is 501501, including the 1 whose entry is gone. Totals therefore cannot
    // be recomputed from the log once it has overflowed.
    EXPECT_FLOAT_EQ(Records.Transactions.Last().Amount, 1001.f);
    // The totals still count the dropped entry.
    EXPECT_FLOAT_EQ(Records.LifetimeIncome, 1001.f * 1002.f / 2.f);
}

TEST_F(FMoneyLog, TradesGoToBothListsAndNeverMerge)
{
    Log(ECat::VehicleSale, 5000.f);
    // Identical and 0.5 s apart, which would merge for an ordinary category. Each vehicle or
    // business deal keeps its own line.
    Log(ECat::VehicleSale, 5000.f, 0.5);
    ASSERT_EQ(Records.Transactions.Num(), 2);
    ASSERT_EQ(Records.Trades.Num(), 2);
    EXPECT_EQ(Records.Transactions[1].MergedCount, 1);
    EXPECT_EQ(Records.Trades[1].Category, ECat::VehicleSale);
    EXPECT_FLOAT_EQ(Records.IncomeByCategory.FindRef(ECat::VehicleSale), 10000.f);

    // A change right after a trade does not merge into it either.
    Log(ECat::VehicleSale, 10.f, 0.5, 3, TEXT("Pump 2"));
    // Even a small amount counts as a trade when its category is one, so this is a third entry.
    EXPECT_EQ(Records.Transactions.Num(), 3);

    // Together with VehicleSale above, these are the categories expected to count as trades. An
    // upgrade sale is not one, despite its similar name.
    for (const ECat Category : {ECat::VehiclePurchase, ECat::BusinessPurchase, ECat::BusinessSale})
    {
        EXPECT_TRUE(FCompanyTransaction::IsTradeCategory(Category));
    }
    EXPECT_FALSE(FCompanyTransaction::IsTradeCategory(ECat::UpgradeSale));
}

TEST_F(FMoneyLog, TradesKeepTheNewestFiveHundred)
{
    for (int32 Index = 0; Index < 501; ++Index)
    {
        Log(ECat::VehiclePurchase, -1.f - Index);
    }
    // The two lists have separate limits: 501 entries fit in the log, while the trades drop their
    // oldest, the one of -1.
    EXPECT_EQ(Records.Transactions.Num(), 501);
    ASSERT_EQ(Records.Trades.Num(), 500);
    EXPECT_FLOAT_EQ(Records.Trades[0].Amount, -2.f);
}

TEST_F(FMoneyLog, ThePeriodsCountWhatTheLifetimeCountsDayByDay)
{
    // Day 1 of a career: the starting capital (counted nowhere), a sale, a fine, a fast travel, a streak.
    Log(ECat::Bonus, 2000.f, LongAgo, 1, StartingFundsDescription);
    Log(ECat::WasteSale, 9.f, LongAgo, 1, TEXT("Transfer station"));
    Log(ECat::Fine, -40.f, LongAgo, 1, TEXT("Bump"));
    Log(ECat::FastTravel, -23.f, LongAgo, 1, TEXT("Fast travel"));
    Log(ECat::Bonus, 3.f, LongAgo, 1, TEXT("Collection streak x3"));
    // Comes to -51. The capital and the streak are both logged as Bonus, yet the streak's 3 counts
    // and the 2000 does not, so the category alone does not decide it; the capital carries
    // StartingFundsDescription.
    const float Day1 = 9.f - 40.f - 23.f + 3.f;
    ASSERT_NEAR(Records.GetLifetimeProfit(), Day1, 1e-3f);
    // On day 1 each period reaches back past the start of the career, so all three must equal the
    // lifetime profit.
    for (const int32 Days : {1, 7, 30})
        EXPECT_NEAR(Records.GetProfitOverLastDays(1, Days), Records.GetLifetimeProfit(), 1e-3f) << Days;

    // Later days: each period takes today and the days before it; a day past the longest period is let go.
    Log(ECat::WasteSale, 100.f, LongAgo, 5, TEXT("Transfer station"));
    // Seven days ending on day 5 still take in day 1: -51 + 100 = 49.
    EXPECT_NEAR(Records.GetProfitOverLastDays(5, 7), Day1 + 100.f, 1e-3f);
    EXPECT_NEAR(Records.GetProfitOverLastDays(11, 7), 100.f, 1e-3f) << "days 5 to 11";
    // Days 6 to 12 hold no changes, because day 5 has just slipped out of the period.
    EXPECT_NEAR(Records.GetProfitOverLastDays(12, 7), 0.f, 1e-3f);
    Log(ECat::Fuel, -30.f, LongAgo, 40, TEXT("Pump 2"));
    // Thirty days ending on day 40 start at day 11, so the fuel is all that is left in them.
    EXPECT_NEAR(Records.GetProfitOverLastDays(40, 30), -30.f, 1e-3f);
    EXPECT_LE(Records.DayBooks.Num(), CompanyDayBooksKept);
    // -51 + 100 - 30 = 19, although the period above no longer reaches the earlier days.
    EXPECT_NEAR(Records.GetLifetimeProfit(), Day1 + 100.f - 30.f, 1e-3f) << "the lifetime keeps every day";

    // Books saved before the days were kept: the days come back from the money log, capital left out.
    FCompanyRecordsSaveData Old = Records;
    // Emptying the day books of a copy stands in for an older save; the transactions they are
    // rebuilt from stay.
    Old.DayBooks.Reset();
    Old.RebuildDayBooksFromLog();
    // The rebuilt books have to agree with the kept ones for an early day as well as for the
    // latest.
    for (const int32 Today : {1, 5, 40})
        EXPECT_NEAR(Old.GetProfitOverLastDays(Today, 30), Records.GetProfitOverLastDays(Today, 30), 1e-3f) << Today;
}

TEST(CompanyRecords, RevenueAddsToTheSameTypeOnTheSameDay)
{
    TArray<FCompanyRevenue> History;
    FCompanyRevenue::AddToHistory(History, ERevenueType::Recycling, 10.f, 2, TEXT("Glass"));
    FCompanyRevenue::AddToHistory(History, ERevenueType::Processing, 5.f, 2, TEXT("Bales"));
    // Joins the first entry although a processing entry lies between them. Unlike the money log,
    // the history is searched beyond its newest entry.
    FCompanyRevenue::AddToHistory(History, ERevenueType::Recycling, 7.f, 2, TEXT("Cans"));
    FCompanyRevenue::AddToHistory(History, ERevenueType::Recycling, 1.f, 3, TEXT("Glass"));

    ASSERT_EQ(History.Num(), 3);
    // 10 + 7 = 17, under the description of the first revenue; "Cans" is not kept.
    EXPECT_FLOAT_EQ(History[0].Amount, 17.f);
    EXPECT_EQ(History[0].Description, FString(TEXT("Glass")));
    EXPECT_EQ(History[2].DayNumber, 3);
}

TEST(CompanyRecords, RoundTripThroughTheArchive)
{
    ExpectDefaultsRoundTrip<FCompanyTransaction, FCompanyExpense, FCompanyRevenue, FDailyFinancialReport,
                            FCompletedContractRecord, FCompanyRecordsSaveData, FDaySummaryGradeLines, FDaySummaryStats,
                            FDaySummarySaveData>();

    FCompanyRecordsSaveData Records;
    FCompanyFundsChange Change;
    Change.Category = ECat::Fine;
    Change.Amount = -75.f;
    Change.Description = TEXT("Lamppost");
    Records.LogFundsChange(Change, LongAgo);
    // The same change is reused with a trade category, so the sample fills both the transactions
    // and the trades.
    Change.Category = ECat::BusinessSale;
    Change.Amount = 12000.f;
    Records.LogFundsChange(Change, LongAgo);
    FCompletedContractRecord& Contract = Records.Contracts.AddDefaulted_GetRef();
    Contract.Name = TEXT("Harbour sweep");
    Contract.EarlyBonusMultiplier = 1.25f;
    // Follows the declared field order: waste type, 3 bins, 14 items, 220 kg.
    Records.Collection.Add({EWasteType::Cardboard, 3, 14, 220.f});
    Records.BestAirHeightM = 4.5f;
    ExpectSampleRoundTrips(Records);

    FDailyFinancialReport Report;
    Report.DayNumber = 12;
    // Covers maps keyed by an enum, one for revenue and one for expenses.
    Report.RevenueByType.Add(ERevenueType::WasteCollection, 300.f);
    Report.ExpenseByType.Add(EExpenseType::Maintenance, 45.f);
    ExpectSampleRoundTrips(Report);

    FDaySummaryGradeLines Lines;
    Lines.Grade = TEXT("S");
    Lines.Lines = {TEXT("Spotless."), TEXT("Not bad, for a human.")};
    ExpectSampleRoundTrips(Lines);
}
