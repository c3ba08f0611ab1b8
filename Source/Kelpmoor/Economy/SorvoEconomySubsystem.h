#pragma once
// The company's funds and the one path every change of funds takes; also the daily fuel statistics.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Kelpmoor/Types/CompanyRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnMoneyTransaction, float, SignedAmount,
                                               ECompanyTransactionCategory, Category, const FString&, Description);

class USorvoEconomySubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(USorvoEconomySubsystem, UGameInstanceSubsystem)

public:
    static USorvoEconomySubsystem* Get(const UObject* WorldContext);

    // Every applied change of funds larger than 1e-8 (income positive, expense negative).
    FOnMoneyTransaction OnMoneyTransaction;

    // The company's own funds.
    float FundsGBP = 0.f;
    // While the co-op pool mode is on, funds read the crew's shared pool.
    bool bCoopPoolMode = false;
    float CoopPoolFunds = 0.f;
    // Fuel bought today, and the totals of the days before (newest first, at most 7).
    float TodayFuelLitres = 0.f;
    TArray<float> DailyFuelHistory;

    float GetFunds() const { return bCoopPoolMode ? CoopPoolFunds : FundsGBP; }
    // Applies a signed change to the funds in use, logs it with the company records and announces it.
    void ApplyFundsChange(float SignedAmount, ECompanyTransactionCategory Category, const FString& Description);
    void AddFuelLitres(float Litres) { TodayFuelLitres += Litres; }
    // Pushes today's fuel total to the front of the history (7 days kept) and starts the day at 0.
    void AdvanceFuelStatsDay();
};
