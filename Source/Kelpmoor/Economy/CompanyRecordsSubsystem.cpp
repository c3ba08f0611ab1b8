#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"

#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"

KP_IMPLEMENT_CLASS(UCompanyRecordsSubsystem)

UCompanyRecordsSubsystem* UCompanyRecordsSubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UCompanyRecordsSubsystem>() : nullptr;
}

void UCompanyRecordsSubsystem::LogFundsChange(ECompanyTransactionCategory Category, float Amount,
                                              const FString& Description)
{
    FCompanyFundsChange Change;
    Change.Category = Category;
    Change.Amount = Amount;
    Change.Description = Description;
    const UFleetManagementSubsystem* Fleet =
        GetGameInstance() ? GetGameInstance()->GetSubsystem<UFleetManagementSubsystem>() : nullptr;
    Change.Day = Fleet ? Fleet->CurrentDayNumber : 1;
    // The hour of the level's clock (0 without one); a merged entry takes the latest change's hour.
    const ADayNightCycleManager* Clock = GetGameInstance() ? FindDayNightCycleManager(GetGameInstance()->GetWorld()) : nullptr;
    Change.TimeOfDay = Clock ? Clock->TimeOfDay : 0.f;
    const double Now = FPlatformTime::Seconds();
    const double Since = LastLoggedRealSeconds < 0.0 ? 1e9 : Now - LastLoggedRealSeconds;
    if (Records.LogFundsChange(Change, Since))
    {
        LastLoggedRealSeconds = Now;
        bRecordsChanged = true;
    }
}

void UCompanyRecordsSubsystem::RecordCompletedContract(const FCompletedContractRecord& Record)
{
    Records.Contracts.Add(Record);
    bRecordsChanged = true;
}

void UCompanyRecordsSubsystem::RecordWasteCollected(EWasteType WasteType, float WeightKg, int32 Bins, int32 Items)
{
    FWasteCollectionStat* Stat = Records.Collection.FindByPredicate(
        [WasteType](const FWasteCollectionStat& S) { return S.WasteType == WasteType; });
    if (!Stat)
    {
        Stat = &Records.Collection.AddDefaulted_GetRef();
        Stat->WasteType = WasteType;
    }
    Stat->WeightKg += WeightKg;
    Stat->BinsCollected += Bins;
    Stat->ItemsCollected += Items;
    bRecordsChanged = true;
}

void UCompanyRecordsSubsystem::LogAirTime(float AirSeconds, float HeightM, float DistanceM, TArray<FString>& OutLines)
{
    bool bAnyBest = false;
    if (AirSeconds > Records.BestAirSeconds)
    {
        Records.BestAirSeconds = AirSeconds;
        OutLines.Add(FString::Printf("air time %.1f s", AirSeconds));
        bAnyBest = true;
    }
    if (HeightM > Records.BestAirHeightM)
    {
        Records.BestAirHeightM = HeightM;
        OutLines.Add(FString::Printf("height %.1f m", HeightM));
        bAnyBest = true;
    }
    if (DistanceM > Records.BestAirDistanceM)
    {
        Records.BestAirDistanceM = DistanceM;
        OutLines.Add(FString::Printf("distance %.0f m", DistanceM));
        bAnyBest = true;
    }
    bRecordsChanged |= bAnyBest;
}
