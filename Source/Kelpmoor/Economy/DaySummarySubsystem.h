#pragma once
// The end-of-day report card: tallies the day in progress, grades each finished day against expectations
// that grow with the player's level, awards lids for the grade and shows the summary once the player is free.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Types/CoopRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnDaySummaryReady, const FDaySummaryStats&, Summary);

class UDaySummarySubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UDaySummarySubsystem, UGameInstanceSubsystem)

public:
    static UDaySummarySubsystem* Get(const UObject* WorldContext);

    // Every graded day (also when it is not shown).
    FOnDaySummaryReady OnDaySummaryReady;
    FDaySummaryStats LastSummary;

    // The day so far.
    int32 Bins = 0;
    float WasteKg = 0.f;
    float Earnings = 0.f;
    float Fines = 0.f;
    int32 BestStreak = 0;
    // Running costs other than fines (fuel, repairs, a recovery): counted in a crew, where the ledger
    // books them to the player.
    float Costs = 0.f;

    FDaySummaryStats PendingSummary;
    bool bHasPendingSummary = false;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    void HandleMoneyTransaction(float SignedAmount, ECompanyTransactionCategory Category, const FString& Description);
    void NotifyStreak(int32 Streak);
    // A crew session's pool money runs this day (the pool's books count, not this machine's claims).
    bool IsCrewDay() const;
    // In a crew the day is what the host booked for this machine's player (told by the co-op client as it
    // changes): its bins, kilograms, earnings, fines and costs replace the tally, and its streak raises it.
    // Booked counts for the day DayNumber; a tally of another day changes nothing.
    void AdoptCrewDay(const FKPDayTally& Booked, int32 DayNumber);
    // The company records count a collected bin or item.
    void AddCollection(bool bIsBin, float Kg);
    void NotifyDayEnded(int32 DayNumber);
    void GradeDay(FDaySummaryStats& Stats) const;
    void ShowSummary(const FDaySummaryStats& Stats);
    // The tally as a summary of DayNumber (not graded yet).
    FDaySummaryStats MakeStatsFromTally(int32 DayNumber) const;
    void SaveTally();
    // "DaySummary.Show": grades the day so far and shows it, whatever the Options toggle says.
    static void ShowDaySoFar(const TArray<FString>& Words, UWorld* World);
    bool IsTickerRegistered() const { return SummaryTicker.IsValid(); }
    // One poll of the ticker; false once it is done.
    bool TickPendingSummary(float DeltaTime);

protected:
    static void LogSummaryShown(const FDaySummaryStats& Stats);

    FDelegateHandle SummaryTicker;
    FDelegateHandle SaveBinding;
};
