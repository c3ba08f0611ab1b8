#pragma once
// The company's books: the money log and its totals, fleet expense and revenue history,
// completed contracts and the end-of-day summary.
#include "Engine/Core/Array.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/String.h"
#include "Engine/Object/Reflection.h"
#include "Kelpmoor/Types/CargoRecords.h"

#include <cmath>

KP_ENUM(ECompanyTransactionCategory, uint8, WasteSale, ContractReward, ContainerHaulage, Fuel, VehiclePurchase,
        VehicleSale, Upgrade, UpgradeSale, SiteFee, Facility, Region, Fine, AIHelper, Processing, Bonus,
        BusinessPurchase, BusinessSale, Other, Repair, Recovery, FastTravel)

KP_ENUM(EExpenseType, uint8, Fuel, VehiclePurchase, Upgrade, Processing, Facility, SiteFee, Operating, Employee,
        Maintenance, Repair)

KP_ENUM(ERevenueType, uint8, WasteCollection, Recycling, Processing, ContractReward, Other)

// Mood of Zediv Iva's portrait on the day summary.
KP_ENUM(EZedivIvaMood, uint8, Happy, Concerned, Deadpan, Disgusted)

// Money log rules.
inline constexpr float CompanyTransactionIgnoreAmount = 0.005f;     // changes this small or smaller are not logged
inline constexpr double CompanyTransactionMergeWindowSeconds = 6.0; // real time
inline constexpr int32 MaxCompanyTransactions = 1000;
inline constexpr int32 MaxCompanyTrades = 500;
// What a new career's starting money is booked as (a Bonus).
inline constexpr const TCHAR* StartingFundsDescription = TEXT("Starting funds");

// One entry of the money log.
struct FCompanyTransaction
{
    KP_STRUCT(FCompanyTransaction)

    ECompanyTransactionCategory Category = ECompanyTransactionCategory::Other;
    // Signed: positive income, negative outgoing.
    float Amount = 0.f;
    FString Description;
    int32 Day = 1;
    // Time of day of the latest change merged into this entry.
    float TimeOfDay = 0.f;
    int32 MergedCount = 1;

    // Purchases and sales of vehicles and businesses.
    static bool IsTradeCategory(ECompanyTransactionCategory Category);
    // The money a career starts with: the company's capital, not something it earned. It stands in the
    // money log but counts towards no income, profit or day's earnings.
    static bool IsStartingCapital(ECompanyTransactionCategory Category, const FString& Description);
};

struct FCompanyExpense
{
    KP_STRUCT(FCompanyExpense)

    EExpenseType Type = EExpenseType::Operating;
    FGuid VehicleId;
    float Amount = 0.f;
    int32 DayNumber = 0;
    FString Location;
    FString Description;
};

struct FCompanyRevenue
{
    KP_STRUCT(FCompanyRevenue)

    ERevenueType Type = ERevenueType::Other;
    float Amount = 0.f;
    int32 DayNumber = 0;
    FString Description;

    // Adds to the latest entry of the same type on the same day, or appends a new one.
    static void AddToHistory(TArray<FCompanyRevenue>& History, ERevenueType Type, float Amount, int32 DayNumber,
                             const FString& Description);
};

struct FDailyFinancialReport
{
    KP_STRUCT(FDailyFinancialReport)

    int32 DayNumber = 0;
    TMap<ERevenueType, float> RevenueByType;
    TMap<EExpenseType, float> ExpenseByType;
    float TotalRevenue = 0.f;
    float TotalExpenses = 0.f;
    float NetProfit = 0.f;
};

struct FCompletedContractRecord
{
    KP_STRUCT(FCompletedContractRecord)

    FString Name;
    FString Kind;
    FString Detail;
    float RewardCredits = 0.f;
    float RewardEXP = 0.f;
    float EarlyBonusMultiplier = 1.f;
    int32 Day = 1;
    float TimeOfDay = 0.f;
};

// A change of funds as handed to the money log.
struct FCompanyFundsChange
{
    ECompanyTransactionCategory Category = ECompanyTransactionCategory::Other;
    float Amount = 0.f;
    FString Description;
    int32 Day = 1;
    float TimeOfDay = 0.f;
};

// One day's income and outgoings in the books, as the money log's totals count them.
struct FCompanyDayBooks
{
    KP_STRUCT(FCompanyDayBooks)

    int32 Day = 1;
    float Income = 0.f;
    float Outgoings = 0.f; // positive
};

// A figure of the books as the screens show it: rounded to the whole pound, halves up.
inline float WholeBooksAmount(float Amount)
{
    return std::floor(Amount + 0.5f);
}

// The days the books keep day by day: enough for the longest period a screen shows.
inline constexpr int32 CompanyDayBooksKept = 31;

// The company records as saved.
struct FCompanyRecordsSaveData
{
    KP_STRUCT(FCompanyRecordsSaveData)

    TArray<FCompanyTransaction> Transactions; // oldest first
    TArray<FCompanyTransaction> Trades;
    TArray<FCompletedContractRecord> Contracts;
    TArray<FWasteCollectionStat> Collection;
    float LifetimeIncome = 0.f;
    float LifetimeOutgoings = 0.f;
    TMap<ECompanyTransactionCategory, float> IncomeByCategory;
    TMap<ECompanyTransactionCategory, float> OutgoingsByCategory; // positive
    int32 TotalContractsCompleted = 0;
    float TotalContractEarnings = 0.f;
    float BestAirSeconds = 0.f;
    float BestAirHeightM = 0.f;
    float BestAirDistanceM = 0.f;
    // The latest days' totals, oldest first: the same bookings as the lifetime totals, day by day.
    TArray<FCompanyDayBooks> DayBooks;

    // Enters a change of funds in the log and the totals. SecondsSincePreviousLoggedChange is real time
    // since the last change this returned true for (pass a large value when there was none).
    // Returns false when the change was too small to log.
    bool LogFundsChange(const FCompanyFundsChange& Change, double SecondsSincePreviousLoggedChange);
    // Income less outgoings: the profit every screen of the books shows.
    float GetLifetimeProfit() const { return LifetimeIncome - LifetimeOutgoings; }
    // The profit of Today and the NumDays - 1 days before it, counted as the lifetime profit is.
    float GetProfitOverLastDays(int32 Today, int32 NumDays) const;
    // Fills the day totals from the money log (books saved before they were kept day by day).
    void RebuildDayBooksFromLog();

private:
    void AddToDayBooks(int32 Day, float Amount);
};

// The verdict lines that may accompany one grade of the day summary.
struct FDaySummaryGradeLines
{
    KP_STRUCT(FDaySummaryGradeLines)

    FString Grade;
    TArray<FString> Lines;
};

// The summary of one finished day.
struct FDaySummaryStats
{
    KP_STRUCT(FDaySummaryStats)

    int32 DayNumber = 0;
    int32 BinsCollected = 0;
    float Tonnes = 0.f;
    float Earnings = 0.f;
    float Fines = 0.f;
    int32 BestStreak = 0;
    float Score = 0.f;
    FString Grade;
    FString RayLine;
    EZedivIvaMood RayMood = EZedivIvaMood::Happy;
    EZedivIvaMood RayAfterMood = EZedivIvaMood::Happy;
    // A day played in a crew: the figures are what the crew's ledger booked for this player, with the
    // running costs other than fines (fuel, repairs) it charged.
    bool bCrewBooks = false;
    float Costs = 0.f;
};

// The running tally of the day in progress.
struct FDaySummarySaveData
{
    KP_STRUCT(FDaySummarySaveData)

    bool bValid = false;
    int32 Bins = 0;
    float WasteKg = 0.f;
    float Earnings = 0.f;
    float Fines = 0.f;
    int32 BestStreak = 0;
};
