/*
 * Registers the company's record structs for reflection and keeps the arithmetic of the books. A
 * change of funds goes through LogFundsChange, which first adds it to the lifetime totals, the
 * category maps and the day books, then writes it to the log as a new line or folds it into the
 * newest one. The log is capped while the lifetime totals are not, so those totals can't be worked
 * out again from the log once old lines have dropped off. Live booking and the rebuild from the
 * log use the same test for starting capital and must go on agreeing on it.
 */
#include "Kelpmoor/Types/CompanyRecords.h"

#include <cmath>

KP_BEGIN_STRUCT(FCompanyTransaction)
KP_PROPERTY(Category, ReadOnly)
KP_PROPERTY(Amount, ReadOnly)
KP_PROPERTY(Description, ReadOnly)
KP_PROPERTY(Day, ReadOnly)
KP_PROPERTY(TimeOfDay, ReadOnly)
KP_PROPERTY(MergedCount, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FCompanyExpense)
KP_PROPERTY(Type, ReadOnly)
KP_PROPERTY(VehicleId, ReadOnly)
KP_PROPERTY(Amount, ReadOnly)
KP_PROPERTY(DayNumber, ReadOnly)
KP_PROPERTY(Location, ReadOnly)
KP_PROPERTY(Description, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FCompanyRevenue)
KP_PROPERTY(Type, ReadOnly)
KP_PROPERTY(Amount, ReadOnly)
KP_PROPERTY(DayNumber, ReadOnly)
KP_PROPERTY(Description, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FDailyFinancialReport)
KP_PROPERTY(DayNumber, ReadOnly)
KP_PROPERTY(RevenueByType, ReadOnly)
KP_PROPERTY(ExpenseByType, ReadOnly)
KP_PROPERTY(TotalRevenue, ReadOnly)
KP_PROPERTY(TotalExpenses, ReadOnly)
KP_PROPERTY(NetProfit, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FCompletedContractRecord)
KP_PROPERTY(Name, ReadOnly)
KP_PROPERTY(Kind, ReadOnly)
KP_PROPERTY(Detail, ReadOnly)
KP_PROPERTY(RewardCredits, ReadOnly)
KP_PROPERTY(RewardEXP, ReadOnly)
KP_PROPERTY(EarlyBonusMultiplier, ReadOnly)
KP_PROPERTY(Day, ReadOnly)
KP_PROPERTY(TimeOfDay, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FCompanyDayBooks)
KP_PROPERTY(Day, ReadOnly)
KP_PROPERTY(Income, ReadOnly)
KP_PROPERTY(Outgoings, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FCompanyRecordsSaveData)
KP_PROPERTY(Transactions, Plain)
KP_PROPERTY(Trades, Plain)
KP_PROPERTY(Contracts, Plain)
KP_PROPERTY(Collection, Plain)
KP_PROPERTY(LifetimeIncome, Plain)
KP_PROPERTY(LifetimeOutgoings, Plain)
KP_PROPERTY(IncomeByCategory, Plain)
KP_PROPERTY(OutgoingsByCategory, Plain)
KP_PROPERTY(TotalContractsCompleted, Plain)
KP_PROPERTY(TotalContractEarnings, Plain)
KP_PROPERTY(BestAirSeconds, Plain)
KP_PROPERTY(BestAirHeightM, Plain)
KP_PROPERTY(BestAirDistanceM, Plain)
KP_PROPERTY(DayBooks, Plain)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FDaySummaryGradeLines)
KP_PROPERTY(Grade, Editable)
KP_PROPERTY(Lines, Editable)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FDaySummaryStats)
KP_PROPERTY(DayNumber, ReadOnly)
KP_PROPERTY(BinsCollected, ReadOnly)
KP_PROPERTY(Tonnes, ReadOnly)
KP_PROPERTY(Earnings, ReadOnly)
KP_PROPERTY(Fines, ReadOnly)
KP_PROPERTY(BestStreak, ReadOnly)
KP_PROPERTY(Score, ReadOnly)
KP_PROPERTY(Grade, ReadOnly)
KP_PROPERTY(RayLine, ReadOnly)
KP_PROPERTY(RayMood, ReadOnly)
KP_PROPERTY(RayAfterMood, ReadOnly)
KP_PROPERTY(bCrewBooks, ReadOnly)
KP_PROPERTY(Costs, ReadOnly)
KP_END_STRUCT()

KP_BEGIN_STRUCT(FDaySummarySaveData)
KP_PROPERTY(bValid, Plain)
KP_PROPERTY(Bins, Plain)
KP_PROPERTY(WasteKg, Plain)
KP_PROPERTY(Earnings, Plain)
KP_PROPERTY(Fines, Plain)
KP_PROPERTY(BestStreak, Plain)
KP_END_STRUCT()

bool FCompanyTransaction::IsStartingCapital(ECompanyTransactionCategory Category, const FString& Description)
{
    // Both parts must match: a Bonus with another description is ordinary income, and so is
    // "Starting funds" booked under another category.
    return Category == ECompanyTransactionCategory::Bonus &&
           Description.Equals(StartingFundsDescription, ESearchCase::IgnoreCase);
}

bool FCompanyTransaction::IsTradeCategory(ECompanyTransactionCategory Category)
{
    switch (Category)
    {
    // Upgrade and UpgradeSale fall to the default, so they can merge with their neighbours in the
    // log and do not reach Trades.
    case ECompanyTransactionCategory::VehiclePurchase:
    case ECompanyTransactionCategory::VehicleSale:
    case ECompanyTransactionCategory::BusinessPurchase:
    case ECompanyTransactionCategory::BusinessSale:
        return true;
    default:
        return false;
    }
}

void FCompanyRevenue::AddToHistory(TArray<FCompanyRevenue>& History, ERevenueType Type, float Amount, int32 DayNumber,
                                   const FString& Description)
{
    // Searching from the newest end makes the first match the latest entry, and usually finds the
    // current day's entry quickly.
    for (int32 Index = History.Num() - 1; Index >= 0; --Index)
    {
        FCompanyRevenue& Entry = History[Index];
        if (Entry.Type == Type && Entry.DayNumber == DayNumber)
        {
            // Only the amount grows; the entry keeps the description it was created with.
            // WasteCollection of 40 and then 25 on day 3 leaves one entry of 65 under the first
            // description.
            Entry.Amount += Amount;
            return;
        }
    }
    FCompanyRevenue& Entry = History.AddDefaulted_GetRef();
    Entry.Type = Type;
    Entry.Amount = Amount;
    Entry.DayNumber = DayNumber;
    Entry.Description = Description;
}

namespace {
void AppendCapped(TArray<FCompanyTransaction>& Log, const FCompanyTransaction& Entry, int32 Cap)
{
    Log.Add(Entry);
    // The whole excess goes in one step from the front, where the oldest lines are. A log that
    // already held 1200 lines has 1201 after the add and loses 201 with a cap of 1000.
    if (Log.Num() > Cap)
    {
        Log.RemoveAt(0, Log.Num() - Cap);
    }
}
} // namespace

bool FCompanyRecordsSaveData::LogFundsChange(const FCompanyFundsChange& Change, double SecondsSincePreviousLoggedChange)
{
    const float Amount = Change.Amount;
    // Written as a negated "greater than" so that NaN, for which each comparison is false, is
    // turned away too. This has to come before any total is touched, because one NaN would stick
    // in the sums for good.
    if (!(std::fabs(Amount) > CompanyTransactionIgnoreAmount))
    {
        return false;
    }

    // The starting capital stands on its own line of the log, outside every total.
    const bool bCapital = FCompanyTransaction::IsStartingCapital(Change.Category, Change.Description);
    if (bCapital)
    {
        // Counted nowhere.
    }
    else if (Amount > 0.f)
    {
        LifetimeIncome += Amount;
        IncomeByCategory.FindOrAdd(Change.Category) += Amount;
        AddToDayBooks(Change.Day, Amount);
    }
    else
    {
        // Amount is below zero here, so it is negated to keep the outgoings positive.
        // AddToDayBooks still gets the signed amount, since it picks the side by the sign.
        LifetimeOutgoings += -Amount;
        OutgoingsByCategory.FindOrAdd(Change.Category) += -Amount;
        AddToDayBooks(Change.Day, Amount);
    }

    FCompanyTransaction Entry;
    Entry.Category = Change.Category;
    Entry.Amount = Amount;
    Entry.Description = Change.Description;
    Entry.Day = Change.Day;
    Entry.TimeOfDay = Change.TimeOfDay;

    if (bCapital)
    {
        // Returning before the merge step keeps the capital on a line of its own. No later change
        // can join it either, as one with the same category and description would be capital
        // itself.
        AppendCapped(Transactions, Entry, MaxCompanyTransactions);
        return true;
    }

    // Trades are kept one by one, in the money log and in their own list.
    if (FCompanyTransaction::IsTradeCategory(Change.Category))
    {
        AppendCapped(Transactions, Entry, MaxCompanyTransactions);
        AppendCapped(Trades, Entry, MaxCompanyTrades);
        return true;
    }

    // A burst of like changes (a run of fuel pumps, a string of bin sales) becomes one line.
    if (SecondsSincePreviousLoggedChange < CompanyTransactionMergeWindowSeconds && Transactions.Num() > 0)
    {
        // Only the newest line is a candidate, so a different change in between ends the burst.
        // The window runs from the previous logged change, not from the line's first one: pumps 5
        // seconds apart keep merging for as long as they go on.
        FCompanyTransaction& Newest = Transactions.Last();
        // Without the sign test a refund would net off against a charge and the line would no
        // longer show what was paid.
        const bool bSameSign = (Newest.Amount > 0.f) == (Amount > 0.f);
        // Keeping a line within one day matters beyond the display, because RebuildDayBooksFromLog
        // books a line's whole amount under its Day.
        if (Newest.Category == Change.Category && bSameSign && Newest.Day == Change.Day &&
            Newest.Description.Equals(Change.Description, ESearchCase::IgnoreCase))
        {
            Newest.Amount += Amount;
            Newest.MergedCount += 1;
            Newest.TimeOfDay = Change.TimeOfDay;
            return true;
        }
    }

    AppendCapped(Transactions, Entry, MaxCompanyTransactions);
    return true;
}

void FCompanyRecordsSaveData::AddToDayBooks(int32 Day, float Amount)
{
    FCompanyDayBooks* Books = DayBooks.FindByPredicate([Day](const FCompanyDayBooks& B) { return B.Day == Day; });
    if (!Books)
    {
        Books = &DayBooks.AddDefaulted_GetRef();
        Books->Day = Day;
    }
    (Amount > 0.f ? Books->Income : Books->Outgoings) += std::fabs(Amount);
    // Counted back from the day being booked: for day 40 Oldest is 10, and days 10 to 40 are the
    // 31 kept. The removal must stay after the last use of Books, because it can move the elements
    // the pointer refers to.
    const int32 Oldest = Day - (CompanyDayBooksKept - 1);
    DayBooks.RemoveAll([Oldest](const FCompanyDayBooks& B) { return B.Day < Oldest; });
}

float FCompanyRecordsSaveData::GetProfitOverLastDays(int32 Today, int32 NumDays) const
{
    float Profit = 0.f;
    for (const FCompanyDayBooks& Books : DayBooks)
    {
        // The range leaves out its lower end: Today 10 with NumDays 7 takes days 4 to 10. Days
        // with no entry add nothing, and a period longer than the books keep sums only the days
        // still held.
        if (Books.Day > Today - NumDays && Books.Day <= Today)
        {
            Profit += Books.Income - Books.Outgoings;
        }
    }
    return Profit;
}

void FCompanyRecordsSaveData::RebuildDayBooksFromLog()
{
    // Starting from empty makes a second call harmless instead of doubling the figures. Walking
    // the log oldest first also leaves the day books oldest first, and only lines still in the
    // capped log can be counted.
    DayBooks.Reset();
    for (const FCompanyTransaction& Entry : Transactions)
    {
        if (!FCompanyTransaction::IsStartingCapital(Entry.Category, Entry.Description))
        {
            AddToDayBooks(Entry.Day, Entry.Amount);
        }
    }
}
