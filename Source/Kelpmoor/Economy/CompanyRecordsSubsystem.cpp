/*
 * Keeps the company's books: money changes, finished contracts, collected waste and jump records,
 * all held in RecordsData. The data is loaded once at start; after that the logging methods change
 * it in memory and call MarkRecordsDirty, which starts a short timer. FlushPendingSave then writes
 * everything in one go, and Deinitialize flushes whatever is still waiting. Entries that carry a
 * day and time get them from the world's day and night clock through GetDayAndTime.
 */
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"

#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Economy/DaySummarySubsystem.h"
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

KP_IMPLEMENT_CLASS(UCompanyRecordsSubsystem)

namespace {
// Changes that arrive within this time of the first unsaved one share a single write.
constexpr float RecordsSaveDelaySeconds = 3.f;
constexpr int32 MaxCompletedContracts = 1000;
} // namespace

UCompanyRecordsSubsystem* UCompanyRecordsSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UCompanyRecordsSubsystem>() : nullptr;
}

void UCompanyRecordsSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // Asking through the collection has the save subsystem initialised before this one loads from
    // it.
    if (USorvoSaveSubsystem* Save = Collection.InitializeDependency<USorvoSaveSubsystem>())
    {
        Save->LoadRecords(RecordsData);
    }
    // Covers loaded records that hold transactions but no day books. With both empty there is
    // nothing to rebuild from.
    if (RecordsData.DayBooks.IsEmpty() && !RecordsData.Transactions.IsEmpty())
    {
        RecordsData.RebuildDayBooksFromLog();
    }
}

void UCompanyRecordsSubsystem::Deinitialize()
{
    if (UGameInstance* Instance = GetGameInstance())
    {
        // The timer is bound to this object, so it is cleared before the object shuts down; the
        // flush below then does its work at once instead of up to 3 seconds later.
        Instance->GetTimerManager().ClearTimer(RecordsSaveTimer);
    }
    RecordsSaveTimer.Invalidate();
    FlushPendingSave();
    Super::Deinitialize();
}

void UCompanyRecordsSubsystem::GetDayAndTime(int32& OutDay, float& OutTimeOfDay)
{
    ADayNightCycleManager* Clock = CachedClock.Get();
    // The clock is an actor of the world and can go away while this subsystem lives on, so a stale
    // one is looked up again. Without any clock, entries are dated day 1, time 0.
    if (!IsValid(Clock))
    {
        Clock = GetGameInstance() ? FindDayNightCycleManager(GetGameInstance()->GetWorld()) : nullptr;
        CachedClock = Clock;
    }
    OutDay = Clock ? Clock->GetDayNumber() : 1;
    OutTimeOfDay = Clock ? Clock->GetTimeOfDay() : 0.f;
}

float UCompanyRecordsSubsystem::GetProfitOverLastDays(int32 NumDays)
{
    int32 Today = 1;
    float TimeOfDay = 0.f;
    GetDayAndTime(Today, TimeOfDay);
    return RecordsData.GetProfitOverLastDays(Today, NumDays);
}

void UCompanyRecordsSubsystem::LogTransaction(ECompanyTransactionCategory Category, float SignedAmount,
                                              const FString& Description)
{
    FCompanyFundsChange Change;
    Change.Category = Category;
    Change.Amount = SignedAmount;
    Change.Description = Description;
    GetDayAndTime(Change.Day, Change.TimeOfDay);
    const double Now = FPlatformTime::Seconds();
    // The records receive the real seconds since the last change they accepted and decide whether
    // to take this one. The time stamp moves only on acceptance, so a rejected change neither
    // shortens the next gap nor causes a save.
    if (RecordsData.LogFundsChange(Change, Now - LastTransactionRealTime))
    {
        LastTransactionRealTime = Now;
        MarkRecordsDirty();
    }
}

void UCompanyRecordsSubsystem::LogContract(const FString& Name, const FString& Kind, const FString& Detail,
                                           float RewardCredits, float RewardEXP, float EarlyBonusMultiplier)
{
    // A reference into the array, good only until the trim below shifts the elements; the code
    // after that uses the parameters instead.
    FCompletedContractRecord& Record = RecordsData.Contracts.AddDefaulted_GetRef();
    Record.Name = Name;
    Record.Kind = Kind;
    Record.Detail = Detail;
    Record.RewardCredits = RewardCredits;
    Record.RewardEXP = RewardEXP;
    Record.EarlyBonusMultiplier = EarlyBonusMultiplier;
    GetDayAndTime(Record.Day, Record.TimeOfDay);
    if (RecordsData.Contracts.Num() > MaxCompletedContracts)
    {
        // Drops the oldest from the front: at 1001 contracts one goes, and the newest 1000 stay in
        // order.
        RecordsData.Contracts.RemoveAt(0, RecordsData.Contracts.Num() - MaxCompletedContracts);
    }
    // Totals are kept apart from the list, so they go on counting contracts that were trimmed
    // away.
    RecordsData.TotalContractsCompleted += 1;
    RecordsData.TotalContractEarnings += RewardCredits;
    MarkRecordsDirty();
    OnRecordsChanged.Broadcast();
}

void UCompanyRecordsSubsystem::LogWasteCollection(EWasteType WasteType, float Kg, bool bIsBin)
{
    // A negative weight counts as 0: the bin or item is still counted, but the weight never goes
    // down.
    const float Counted = FMath::Max(Kg, 0.f);
    if (UDaySummarySubsystem* Day =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<UDaySummarySubsystem>() : nullptr)
    {
        // The day summary keeps its own tally and is optional; the company records are updated
        // either way.
        Day->AddCollection(bIsBin, Counted);
    }
    FWasteCollectionStat* Stat = RecordsData.Collection.FindByPredicate(
        [WasteType](const FWasteCollectionStat& S) { return S.WasteType == WasteType; });
    // One entry per waste type, made the first time that type is collected.
    if (!Stat)
    {
        Stat = &RecordsData.Collection.AddDefaulted_GetRef();
        Stat->WasteType = WasteType;
    }
    (bIsBin ? Stat->BinsCollected : Stat->ItemsCollected) += 1;
    Stat->WeightKg += Counted;
    MarkRecordsDirty();
    OnRecordsChanged.Broadcast();
}

// Checks three separate bests, and OutLines returns one line per best beaten. With bests of 2.0 s,
// 8 m and 30 m, a jump of 2.5 s, 7 m and 30 m yields only "air time 2.5 s"; equalling a best does
// not count. A jump that beats none leaves OutLines empty and saves nothing.
void UCompanyRecordsSubsystem::LogAirTime(float AirSeconds, float HeightM, float DistanceM, TArray<FString>& OutLines)
{
    OutLines.Reset();
    if (AirSeconds > RecordsData.BestAirSeconds)
    {
        RecordsData.BestAirSeconds = AirSeconds;
        OutLines.Add(FString::Printf("air time %.1f s", AirSeconds));
    }
    if (HeightM > RecordsData.BestAirHeightM)
    {
        RecordsData.BestAirHeightM = HeightM;
        OutLines.Add(FString::Printf("height %.1f m", HeightM));
    }
    if (DistanceM > RecordsData.BestAirDistanceM)
    {
        RecordsData.BestAirDistanceM = DistanceM;
        OutLines.Add(FString::Printf("distance %.0f m", DistanceM));
    }
    if (OutLines.Num() > 0)
    {
        MarkRecordsDirty();
    }
}

FText UCompanyRecordsSubsystem::GetCategoryDisplayName(ECompanyTransactionCategory Category)
{
    using ECat = ECompanyTransactionCategory;
    switch (Category)
    {
    case ECat::WasteSale:
        return NSLOCTEXT("Records", "CatWasteSale", "Waste sale");
    case ECat::ContractReward:
        return NSLOCTEXT("Records", "CatContract", "Contract reward");
    case ECat::ContainerHaulage:
        return NSLOCTEXT("Records", "CatHaulage", "Container haulage");
    case ECat::Fuel:
        return NSLOCTEXT("Records", "CatFuel", "Fuel");
    case ECat::VehiclePurchase:
        return NSLOCTEXT("Records", "CatVehicleBuy", "Truck bought");
    case ECat::VehicleSale:
        return NSLOCTEXT("Records", "CatVehicleSell", "Truck sold");
    case ECat::Upgrade:
        return NSLOCTEXT("Records", "CatUpgrade", "Upgrade bought");
    case ECat::UpgradeSale:
        return NSLOCTEXT("Records", "CatUpgradeSale", "Upgrade sold");
    case ECat::SiteFee:
        return NSLOCTEXT("Records", "CatSiteFee", "Site fee / toll");
    case ECat::Facility:
        return NSLOCTEXT("Records", "CatFacility", "Facility");
    case ECat::Region:
        return NSLOCTEXT("Records", "CatRegion", "Region");
    case ECat::Fine:
        return NSLOCTEXT("Records", "CatFine", "Fine");
    case ECat::AIHelper:
        return NSLOCTEXT("Records", "CatAIHelper", "AI helper");
    case ECat::Processing:
        return NSLOCTEXT("Records", "CatProcessing", "Processing");
    case ECat::Bonus:
        return NSLOCTEXT("Records", "CatBonus", "Bonus / gift");
    case ECat::BusinessPurchase:
        return NSLOCTEXT("Records", "CatBusinessBuy", "Business bought");
    case ECat::BusinessSale:
        return NSLOCTEXT("Records", "CatBusinessSell", "Business sold");
    case ECat::Repair:
        return NSLOCTEXT("Records", "CatRepair", "Vehicle repairs");
    case ECat::Recovery:
        return NSLOCTEXT("Records", "CatRecovery", "Vehicle recovery");
    case ECat::FastTravel:
        return NSLOCTEXT("Records", "CatFastTravel", "Fast travel");
    // A category without a case of its own is shown as "Other", so a new one needs a case here to
    // get its own name.
    default:
        return NSLOCTEXT("Records", "CatOther", "Other");
    }
}

// Summed from the per-type entries on each call, like the two totals below, so there is no stored
// total to keep in step.
int32 UCompanyRecordsSubsystem::GetTotalBinsCollected() const
{
    int32 Total = 0;
    for (const FWasteCollectionStat& Stat : RecordsData.Collection)
        Total += Stat.BinsCollected;
    return Total;
}

int32 UCompanyRecordsSubsystem::GetTotalItemsCollected() const
{
    int32 Total = 0;
    for (const FWasteCollectionStat& Stat : RecordsData.Collection)
        Total += Stat.ItemsCollected;
    return Total;
}

float UCompanyRecordsSubsystem::GetTotalWeightKg() const
{
    float Total = 0.f;
    for (const FWasteCollectionStat& Stat : RecordsData.Collection)
        Total += Stat.WeightKg;
    return Total;
}

void UCompanyRecordsSubsystem::MarkRecordsDirty()
{
    // Set before the early return, so a change made while the timer runs is still part of the
    // coming write.
    bRecordsSavePending = true;
    UGameInstance* Instance = GetGameInstance();
    // A running timer is left alone rather than restarted. Changes at 0 and 2 seconds are both
    // written at 3, and a steady stream of changes cannot keep putting the save off.
    if (!Instance || Instance->GetTimerManager().IsTimerPending(RecordsSaveTimer) ||
        Instance->GetTimerManager().IsTimerActive(RecordsSaveTimer))
    {
        return;
    }
    Instance->GetTimerManager().SetTimer(RecordsSaveTimer, this, &UCompanyRecordsSubsystem::FlushPendingSave,
                                         RecordsSaveDelaySeconds, false);
}

void UCompanyRecordsSubsystem::FlushPendingSave()
{
    // Lets the timer and Deinitialize both call this without writing unchanged records again.
    if (!bRecordsSavePending)
    {
        return;
    }
    bRecordsSavePending = false;
    if (USorvoSaveSubsystem* Save =
            GetGameInstance() ? GetGameInstance()->GetSubsystem<USorvoSaveSubsystem>() : nullptr)
    {
        Save->SaveRecords(RecordsData);
    }
}
