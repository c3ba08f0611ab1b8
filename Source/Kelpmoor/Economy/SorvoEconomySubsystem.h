#pragma once
// The company's one purse and the only path that changes it: every payment and charge is clamped at zero,
// announced, booked in the company records and saved shortly after; also the fuel statistics.
#include "Engine/Core/CoreMinimal.h"
#include "Engine/Framework/GameInstanceSubsystem.h"
#include "Engine/Framework/TimerManager.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnSorvoFundsChanged, float, NewTotalFunds, float, DepositProfit);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FOnMoneyTransaction, float, SignedAmount, ECompanyTransactionCategory,
                                               Category, const FString&, Description);

class USorvoEconomySubsystem : public UGameInstanceSubsystem
{
    KP_CLASS(USorvoEconomySubsystem, UGameInstanceSubsystem)

public:
    // Settles a change with the co-op host and returns the accepted change.
    using FCoopPoolHandler = TFunction<float(float, ECompanyTransactionCategory, const FString&)>;

    static USorvoEconomySubsystem* Get(const UObject* WorldContext);

    FOnSorvoFundsChanged OnFundsChanged;
    FOnMoneyTransaction OnMoneyTransaction;

    float FundsGBP = 0.f;
    float TotalFuelPurchasedLitres = 0.f;
    float TotalFuelCost = 0.f;
    float FuelCostToday = 0.f;
    // Fuel money of the previous days, newest first, at most 7.
    TArray<float> DailyFuelCostHistory;

    void Initialize(FSubsystemCollectionBase& Collection) override;
    void Deinitialize() override;

    // The one funds-change path; returns the change applied (or accepted by the crew pool).
    float AddCreditsWithCategory(float SignedAmount, ECompanyTransactionCategory Category, const FString& Description);
    float AddCredits(float Amount);
    float GetFunds() const { return bCoopPoolMode ? CoopPoolFunds : FundsGBP; }
    // Pays a weighbridge deposit net of the site's cost.
    float ProcessWasteSiteDeposit(float GrossRevenue, const FWasteSiteWeighingResult& WeighingResult);

    void AddFuelStats(float Litres, float Cost);
    void RecordFuelPurchase(float Litres, float Cost);
    void AdvanceFuelStatsDay();
    float GetFuelCostToday() const { return FuelCostToday; }
    float GetFuelCostThisWeek() const;
    float GetTotalFuelCost() const { return TotalFuelCost; }
    float GetTotalFuelPurchased() const { return TotalFuelPurchasedLitres; }
    float GetAverageFuelCostPerLitre() const;

    void FlushPendingSave();
    bool IsSavePending() const { return bFundsSavePending; }

    // Co-op only.
    void SetCoopPoolMode(bool bEnabled, float PoolFunds, FCoopPoolHandler Handler);
    void SetCoopPoolFunds(float PoolFunds, float Delta);
    bool IsCoopPoolMode() const { return bCoopPoolMode; }

protected:
    void LogTransaction(ECompanyTransactionCategory Category, float SignedAmount, const FString& Description);
    void MarkFundsDirty();
    void WriteFunds();

    bool bFundsSavePending = false;
    FTimerHandle FundsSaveTimer;
    bool bCoopPoolMode = false;
    float CoopPoolFunds = 0.f;
    FCoopPoolHandler CoopPoolHandler;
};
