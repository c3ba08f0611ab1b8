#include "Kelpmoor/Economy/DaySummarySubsystem.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Kelpmoor/Economy/PremiumWalletSubsystem.h"

KP_BEGIN_CLASS(UDaySummarySubsystem)
KP_PROPERTY(Tally, Plain)
KP_END_CLASS()

UDaySummarySubsystem* UDaySummarySubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<UDaySummarySubsystem>() : nullptr;
}

void UDaySummarySubsystem::RecordBinCollected(float WasteKg, int32 Streak)
{
    ++Tally.Bins;
    Tally.WasteKg += WasteKg;
    Tally.BestStreak = FMath::Max(Tally.BestStreak, Streak);
    Tally.bValid = true;
}

FString UDaySummarySubsystem::GradeFor(const FDaySummaryStats& Stats)
{
    const float Score = Stats.Score;
    if (Score >= 80.f) return TEXT("A");
    if (Score >= 60.f) return TEXT("B");
    if (Score >= 40.f) return TEXT("C");
    if (Score >= 20.f) return TEXT("D");
    return TEXT("E");
}

void UDaySummarySubsystem::NotifyDayEnded(int32 FinishedDayNumber)
{
    FDaySummaryStats Stats;
    Stats.DayNumber = FinishedDayNumber;
    Stats.BinsCollected = Tally.Bins;
    Stats.Tonnes = Tally.WasteKg * 0.001f;
    Stats.Earnings = Tally.Earnings;
    Stats.Fines = Tally.Fines;
    Stats.BestStreak = Tally.BestStreak;
    Stats.Score = FMath::Clamp(float(Stats.BinsCollected) * 2.f + Stats.Tonnes * 10.f - Stats.Fines * 0.01f, 0.f, 100.f);
    Stats.Grade = GradeFor(Stats);
    LastSummary = Stats;

    const bool bAnyActivity = Tally.Bins > 0 || Tally.WasteKg > 0.f || Tally.Earnings != 0.f || Tally.Fines > 0.f;
    if (bAnyActivity)
    {
        if (UPremiumWalletSubsystem* Wallet = GetGameInstance() ? GetGameInstance()->GetSubsystem<UPremiumWalletSubsystem>() : nullptr)
        {
            Wallet->Earn(ActiveDayReward, FString(TEXT("Earn:DayGrade.")) + Stats.Grade);
        }
    }
    OnDaySummaryReady.Broadcast(LastSummary);
    Tally = FDaySummarySaveData();
}
