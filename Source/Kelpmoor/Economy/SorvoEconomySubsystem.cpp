#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/GameInstance.h"
#include "Kelpmoor/Economy/CompanyRecordsSubsystem.h"

#include <cmath>

KP_BEGIN_CLASS(USorvoEconomySubsystem)
KP_PROPERTY(FundsGBP, Plain)
KP_END_CLASS()

namespace
{
constexpr float MinAnnouncedChange = 1e-8f;
constexpr int32 FuelHistoryDays = 7;
} // namespace

USorvoEconomySubsystem* USorvoEconomySubsystem::Get(const UObject* WorldContext)
{
    UGameInstance* Instance = UGameplayStatics::GetGameInstance(WorldContext);
    return Instance ? Instance->GetSubsystem<USorvoEconomySubsystem>() : nullptr;
}

void USorvoEconomySubsystem::ApplyFundsChange(float SignedAmount, ECompanyTransactionCategory Category,
                                              const FString& Description)
{
    if (!std::isfinite(SignedAmount) || std::fabs(SignedAmount) <= MinAnnouncedChange)
    {
        return;
    }
    if (bCoopPoolMode)
    {
        CoopPoolFunds += SignedAmount;
    }
    else
    {
        FundsGBP += SignedAmount;
    }
    if (UCompanyRecordsSubsystem* Records = GetGameInstance() ? GetGameInstance()->GetSubsystem<UCompanyRecordsSubsystem>() : nullptr)
    {
        Records->LogFundsChange(Category, SignedAmount, Description);
    }
    OnMoneyTransaction.Broadcast(SignedAmount, Category, Description);
}

void USorvoEconomySubsystem::AdvanceFuelStatsDay()
{
    DailyFuelHistory.Insert(TodayFuelLitres, 0);
    if (DailyFuelHistory.Num() > FuelHistoryDays)
    {
        DailyFuelHistory.SetNum(FuelHistoryDays);
    }
    TodayFuelLitres = 0.f;
}
