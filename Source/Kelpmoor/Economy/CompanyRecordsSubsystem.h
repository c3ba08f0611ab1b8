#pragma once
// The company's books: the ledger with its merged repeats, trades, lifetime totals by category, completed
// contracts, collection statistics and the best jumps, saved as one part.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TimerManager.h"
#include "Kelpmoor/Types/CompanyRecords.h"

class ADayNightCycleManager;

DECLARE_MULTICAST_DELEGATE(FOnRecordsChanged);

class UCompanyRecordsSubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(UCompanyRecordsSubsystem, UGameInstanceSubsystem)

public:
    static UCompanyRecordsSubsystem* Get(const UObject* WorldContext);

    FOnRecordsChanged OnRecordsChanged;
    FCompanyRecordsSaveData RecordsData;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // Books a change of funds; repeats within 6 s merge into the newest entry.
    void LogTransaction(ECompanyTransactionCategory Category, float SignedAmount, const FString& Description);
    void LogContract(const FString& Name, const FString& Kind, const FString& Detail, float RewardCredits,
                     float RewardEXP, float EarlyBonusMultiplier);
    // One more bin or item of WasteType with Kg (never below 0); also counts towards the day's tally.
    void LogWasteCollection(EWasteType WasteType, float Kg, bool bIsBin);
    // Keeps the best air time, height and distance; a line per new best.
    void LogAirTime(float AirSeconds, float HeightM, float DistanceM, TArray<FString>& OutLines);

    static FText GetCategoryDisplayName(ECompanyTransactionCategory Category);
    int32 GetTotalBinsCollected() const;
    int32 GetTotalItemsCollected() const;
    float GetTotalWeightKg() const;
    void GetDayAndTime(int32& OutDay, float& OutTimeOfDay);
    // The profit of today and the NumDays - 1 days before it: the bookings the lifetime totals count.
    float GetProfitOverLastDays(int32 NumDays);

    void FlushPendingSave();
    bool IsSavePending() const { return bRecordsSavePending; }

protected:
    void MarkRecordsDirty();

    bool bRecordsSavePending = false;
    FTimerHandle RecordsSaveTimer;
    double LastTransactionRealTime = 0.0;
    TWeakObjectPtr<ADayNightCycleManager> CachedClock;
};
