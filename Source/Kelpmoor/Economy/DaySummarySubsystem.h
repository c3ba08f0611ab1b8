#pragma once
// The end-of-day summary: tallies the day in progress and sums up each finished day.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/CompanyRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnDaySummaryReady, const FDaySummaryStats&, Summary);

class UDaySummarySubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UDaySummarySubsystem, UGameInstanceSubsystem)

public:
    static UDaySummarySubsystem* Get(const UObject* WorldContext);

    FOnDaySummaryReady OnDaySummaryReady;

    // The day in progress ("day tally").
    FDaySummarySaveData Tally;
    FDaySummaryStats LastSummary;
    // Premium currency for a day with any activity.
    int32 ActiveDayReward = 5;

    void RecordBinCollected(float WasteKg, int32 Streak);
    void RecordEarnings(float Amount) { Tally.Earnings += Amount; Tally.bValid = true; }
    void RecordFine(float Amount) { Tally.Fines += Amount; Tally.bValid = true; }

    // Builds the finished day's summary (tonnes = kg x 0.001), grades it, rewards a day with any activity,
    // announces it and resets the day's counters.
    void NotifyDayEnded(int32 FinishedDayNumber);

protected:
    static FString GradeFor(const FDaySummaryStats& Stats);
};
